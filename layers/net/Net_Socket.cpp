#include "layers/net/Net_Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

thread_local int32_t t_NetLastError = 0;

int NetFail() {
    t_NetLastError = Net_MapErrno(errno);
    return -1;
}

sockaddr_in NetToSockaddr(const NetAddress& address) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_addr.s_addr = address.ip;
    out.sin_port = htons(address.port);
    return out;
}

NetAddress NetFromSockaddr(const sockaddr_in& in) {
    NetAddress out;
    out.ip = in.sin_addr.s_addr;
    out.port = ntohs(in.sin_port);
    return out;
}

int NetSetOption(int socket, int level, int name, const void* value, socklen_t size) {
    return setsockopt(socket, level, name, value, size) == 0 ? 0 : NetFail();
}

int NetSetTimeout(int socket, int name, int32_t milliseconds) {
    timeval value{};
    if (milliseconds > 0) {
        value.tv_sec = milliseconds / 1000;
        value.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
    }
    return NetSetOption(socket, SOL_SOCKET, name, &value, sizeof(value));
}

int NetWait(int socket, short events, int32_t milliseconds) {
    pollfd entry{socket, events, 0};
    for (;;) {
        const int got = poll(&entry, 1, milliseconds < 0 ? 0 : milliseconds);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return NetFail();
        return got > 0 ? 1 : 0;
    }
}

}  // namespace

int32_t Net_LastError() { return t_NetLastError; }

int32_t Net_MapErrno(int error) {
    switch (error) {
    case EINTR: return NET_EINTR;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case EAGAIN: return NET_EWOULDBLOCK;
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK: return NET_EWOULDBLOCK;
#endif
    case EINPROGRESS: return NET_EINPROGRESS;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case EOPNOTSUPP: return 10045;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case ENOTCONN: return 10057;
    case ETIMEDOUT: return NET_ETIMEDOUT;
    case ECONNREFUSED: return NET_ECONNREFUSED;
    case EHOSTUNREACH: return 10065;
    default: return error == 0 ? 0 : 10000 + error;
    }
}

int Net_OpenStream() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return socket >= 0 ? socket : NetFail();
}

int Net_OpenDatagram() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    return socket >= 0 ? socket : NetFail();
}

void Net_Close(int socket) {
    if (socket >= 0) ::close(socket);
}

int Net_SetNoDelay(int socket) {
    const int on = 1;
    return NetSetOption(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

int Net_SetLinger(int socket, bool on, int seconds) {
    linger value{on ? 1 : 0, seconds};
    return NetSetOption(socket, SOL_SOCKET, SO_LINGER, &value, sizeof(value));
}

int Net_SetReuseAddress(int socket) {
    const int on = 1;
    return NetSetOption(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
}

int Net_SetBroadcast(int socket) {
    const int on = 1;
    return NetSetOption(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
}

int Net_SetNonBlocking(int socket, bool nonBlocking) {
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) return NetFail();
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(socket, F_SETFL, wanted) == 0 ? 0 : NetFail();
}

int Net_SetReceiveTimeout(int socket, int32_t milliseconds) { return NetSetTimeout(socket, SO_RCVTIMEO, milliseconds); }
int Net_SetSendTimeout(int socket, int32_t milliseconds) { return NetSetTimeout(socket, SO_SNDTIMEO, milliseconds); }

int Net_SetTimeouts(int socket, int32_t receiveMs, int32_t sendMs) {
    const int first = Net_SetReceiveTimeout(socket, receiveMs);
    return first != 0 ? first : Net_SetSendTimeout(socket, sendMs);
}

int Net_Bind(int socket, uint16_t port) {
    NetAddress any;
    any.ip = htonl(INADDR_ANY);
    any.port = port;
    const sockaddr_in address = NetToSockaddr(any);
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ? 0 : NetFail();
}

int Net_BindLoopback(int socket, uint16_t port) {
    NetAddress loopback;
    loopback.ip = htonl(INADDR_LOOPBACK);
    loopback.port = port;
    const sockaddr_in address = NetToSockaddr(loopback);
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ? 0 : NetFail();
}

int Net_Listen(int socket, int backlog) { return ::listen(socket, backlog) == 0 ? 0 : NetFail(); }

int Net_Accept(int socket, NetAddress* peer) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    const int accepted = ::accept4(socket, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    if (accepted < 0) return NetFail();
    if (peer != nullptr) *peer = NetFromSockaddr(address);
    return accepted;
}

int Net_Connect(int socket, const NetAddress& address) {
    const sockaddr_in target = NetToSockaddr(address);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) return 0;
    NetFail();
    if (t_NetLastError == NET_EINPROGRESS) t_NetLastError = NET_EWOULDBLOCK;
    return -1;
}

int32_t Net_PendingError(int socket) {
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return Net_MapErrno(errno);
    return Net_MapErrno(error);
}

bool Net_PeerName(int socket, NetAddress* peer) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        NetFail();
        return false;
    }
    *peer = NetFromSockaddr(address);
    return true;
}

bool Net_LocalName(int socket, NetAddress* local) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        NetFail();
        return false;
    }
    *local = NetFromSockaddr(address);
    return true;
}

int64_t Net_Send(int socket, const void* data, size_t length) {
    const ssize_t sent = ::send(socket, data, length, MSG_NOSIGNAL);
    return sent >= 0 ? sent : NetFail();
}

int64_t Net_Recv(int socket, void* block, size_t size) {
    const ssize_t got = ::recv(socket, block, size, 0);
    return got >= 0 ? got : NetFail();
}

int64_t Net_RecvNow(int socket, void* block, size_t size) {
    const ssize_t got = ::recv(socket, block, size, MSG_DONTWAIT);
    return got >= 0 ? got : NetFail();
}

int64_t Net_RecvFrom(int socket, void* block, size_t size, NetAddress* from) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    const ssize_t got = ::recvfrom(socket, block, size, 0, reinterpret_cast<sockaddr*>(&address), &length);
    if (got < 0) return NetFail();
    if (from != nullptr) *from = NetFromSockaddr(address);
    return got;
}

int64_t Net_SendTo(int socket, const void* data, size_t length, const NetAddress& to) {
    const sockaddr_in target = NetToSockaddr(to);
    const ssize_t sent = ::sendto(socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target),
                                  sizeof(target));
    return sent >= 0 ? sent : NetFail();
}

int64_t Net_Available(int socket) {
    int count = 0;
    if (ioctl(socket, FIONREAD, &count) != 0) {
        NetFail();
        return 0;
    }
    return count;
}

int Net_WaitReadable(int socket, int32_t milliseconds) { return NetWait(socket, POLLIN, milliseconds); }
int Net_WaitWritable(int socket, int32_t milliseconds) { return NetWait(socket, POLLOUT, milliseconds); }

bool Net_Resolve(const char* host, NetAddress* out, int32_t* error) {
    if (host == nullptr) host = "";
    if (std::strcmp(host, "localhost") == 0) host = "127.0.0.1";
    in_addr dotted{};
    if (inet_pton(AF_INET, host, &dotted) == 1) {
        out->ip = dotted.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(host, nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
        if (error != nullptr) *error = NET_HOST_NOT_FOUND;
        t_NetLastError = NET_HOST_NOT_FOUND;
        if (found != nullptr) freeaddrinfo(found);
        return false;
    }
    out->ip = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

std::string Net_AddressText(uint32_t ip) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&ip);
    char text[16];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}
