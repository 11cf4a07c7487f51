/*
 * Turns a room advertisement into one text datagram and back, and opens the UDP sockets that carry
 * it. A master sends the text of encodeRoomAd through sendDatagram on the openAdvertiser socket; a
 * searching device passes what arrives on the openDiscoveryReceiver socket to decodeRoomAd.
 * Encoder and decoder must agree on field order and limits. The caller owns the sockets returned
 * and closes them.
 */
#include "net/LanDiscovery.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"
#include "net/LanSocket.h"

namespace lan {
namespace {

constexpr std::string_view kMagic = "TABULA-ROOM/1";

// Cuts off the text up to the next '\n'; false when there is none.
bool takeLine(std::string_view& rest, std::string_view& line) {
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) return false;
    line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
    return true;
}

// Digits only, so a sign or a space is refused. At most five characters keep v at 99999 or less,
// so it cannot overflow before the range test: 65536 is refused there, while 00080 passes as 80.
std::optional<uint16_t> parsePort(std::string_view s) {
    if (s.empty() || s.size() > 5) return std::nullopt;
    unsigned v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v == 0 || v > 65535) return std::nullopt;
    return static_cast<uint16_t>(v);
}

}  // namespace

bool isValidEndpointId(std::string_view id) {
    if (id.empty() || id.size() > kMaxEndpointId) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string encodeRoomAd(const RoomAd& ad) {
    std::string out(kMagic);
    out += '\n';
    out += ad.roomId;
    out += '\n';
    out += std::to_string(ad.tcpPort);
    out += '\n';
    // The name goes last because it may itself hold newlines: the decoder takes all that follows
    // the third newline as the name.
    out.append(ad.name, 0, kMaxRoomName);
    return out;
}

std::optional<RoomAd> decodeRoomAd(std::string_view datagram) {
    std::string_view magic, id, port;
    if (!takeLine(datagram, magic) || magic != kMagic) return std::nullopt;
    if (!takeLine(datagram, id) || !isValidEndpointId(id)) return std::nullopt;
    if (!takeLine(datagram, port)) return std::nullopt;
    const std::optional<uint16_t> tcpPort = parsePort(port);
    // Accepts exactly the length the encoder clips to, so a clipped name still decodes.
    if (!tcpPort || datagram.size() > kMaxRoomName) return std::nullopt;
    return RoomAd{std::string(id), *tcpPort, std::string(datagram)};
}

int openDiscoveryReceiver(uint16_t port) {
    const int fd = openSocket(SOCK_DGRAM, "discovery");
    if (fd < 0) return -1;
    const int one = 1;
    // Both options must be set before bind, or a second receiver on this machine finds the port
    // taken.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);  // broadcasts arrive only on a wildcard bind
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        eng::log("LAN: discovery bind to port %u: %s", static_cast<unsigned>(port), std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

int openAdvertiser() {
    const int fd = openSocket(SOCK_DGRAM, "advertising");
    if (fd < 0) return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    return fd;
}

bool sendDatagram(int fd, const std::string& address, uint16_t port, std::string_view data) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Takes numeric IPv4 text only; a host name fails here without a lookup.
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) return false;
    return sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) ==
           static_cast<ssize_t>(data.size());
}

}  // namespace lan
