/*
 * Wraps the IPv4 socket calls so that descriptors are non-blocking and close-on-exec from the
 * moment they exist. A listening side takes its port from localPort and its peers from acceptTcp;
 * a joining side calls startTcpConnect, waits until the socket is writable and reads the outcome
 * with connectError. The caller owns the returned descriptor until closeSocket.
 */
#include "net/LanSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace lan {
namespace {

// inet_pton gives 1 for dotted IPv4 text alone, so a host name fails here without a lookup.
bool fillAddress(const std::string& address, uint16_t port, sockaddr_in& out) {
    out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

void noDelay(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // messages are tiny and latency matters
}

}  // namespace

int openSocket(int type, const char* what) {
    const int fd = socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) eng::log("LAN: %s socket: %s", what, std::strerror(errno));
    return fd;
}

int openTcpListener(const std::string& address) {
    sockaddr_in addr;
    if (!fillAddress(address, 0, addr)) {
        eng::log("LAN: bad listen address %s", address.c_str());
        return -1;
    }
    const int fd = openSocket(SOCK_STREAM, "listen");
    if (fd < 0) return -1;
    // listen runs only after a successful bind, so errno belongs to the call that failed; it is
    // logged before close can overwrite it.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
        eng::log("LAN: listen on %s: %s", address.c_str(), std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

uint16_t localPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

int startTcpConnect(const std::string& address, uint16_t port) {
    sockaddr_in addr;
    if (!fillAddress(address, port, addr)) {
        eng::log("LAN: bad room address %s", address.c_str());
        return -1;
    }
    const int fd = openSocket(SOCK_STREAM, "connect");
    if (fd < 0) return -1;
    noDelay(fd);
    // EINPROGRESS is the normal answer of a non-blocking connect: the handshake is still running.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        eng::log("LAN: connect to %s:%u: %s", address.c_str(), static_cast<unsigned>(port), std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

// Reading SO_ERROR clears it, so the error of a failed connect can be fetched once.
int connectError(int fd) {
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
    return err;
}

int acceptTcp(int listener, std::string& peerAddress) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    // Linux does not hand the listener's non-blocking flag on to accepted sockets, hence the flags
    // here.
    const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return -1;
    noDelay(fd);
    peerAddress = addressText(addr.sin_addr.s_addr);
    return fd;
}

std::string addressText(uint32_t networkOrderAddress) {
    in_addr a{};
    a.s_addr = networkOrderAddress;
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

// The caller's variable becomes -1, so a second call cannot close a reused descriptor number.
void closeSocket(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace lan
