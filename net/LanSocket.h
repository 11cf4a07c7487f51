#pragma once
// The few POSIX TCP calls of the LAN service, non-blocking throughout. Failures log with the
// prefix "LAN: " and return -1 or false.
#include <cstdint>
#include <string>

namespace lan {

/// A non-blocking IPv4 socket of this type (SOCK_STREAM, SOCK_DGRAM); -1, logged with what it
/// was for, on failure.
int openSocket(int type, const char* what);
/// Listening socket on address (dotted IPv4) with a port chosen by the system.
int openTcpListener(const std::string& address);
/// The local port a socket is bound to, 0 if unknown.
uint16_t localPort(int fd);
/// Starts a connection; completion is reported by POLLOUT and connectError().
int startTcpConnect(const std::string& address, uint16_t port);
/// 0 once a started connection is up, else its error.
int connectError(int fd);
/// Accepts one pending connection (-1 when none is left) and gives the peer's address.
int acceptTcp(int listener, std::string& peerAddress);
/// Dotted address of a datagram's sender.
std::string addressText(uint32_t networkOrderAddress);
void closeSocket(int& fd);

}  // namespace lan
