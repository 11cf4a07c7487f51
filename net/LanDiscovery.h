#pragma once
// Room advertisements of the LAN service: one UDP datagram per interval from the room master
// to the discovery address and port; every searching device bound to that port hears it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lan {

constexpr size_t kMaxRoomName = 200;
constexpr size_t kMaxEndpointId = 64;

struct RoomAd {
    std::string roomId;  // the master's endpoint id
    uint16_t tcpPort = 0;
    std::string name;
};

/// "TABULA-ROOM/1\n<id>\n<port>\n<name>"; the name is clipped to kMaxRoomName bytes.
std::string encodeRoomAd(const RoomAd& ad);
/// A well-formed advertisement, or nothing (foreign or damaged datagrams are ignored).
std::optional<RoomAd> decodeRoomAd(std::string_view datagram);

/// Endpoint ids are short runs of [A-Za-z0-9._-].
bool isValidEndpointId(std::string_view id);

/// UDP socket that receives every datagram sent to the port (shared with other sockets of this
/// machine through SO_REUSEADDR/SO_REUSEPORT). -1 on failure, logged.
int openDiscoveryReceiver(uint16_t port);
/// Unbound UDP socket allowed to send broadcasts. -1 on failure, logged.
int openAdvertiser();
/// Sends one datagram to address:port. False on failure.
bool sendDatagram(int fd, const std::string& address, uint16_t port, std::string_view data);

}  // namespace lan
