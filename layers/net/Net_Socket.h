// The socket layer: IPv4 TCP and UDP sockets on POSIX, shaped as the engine's network code
// calls them. Sends never raise SIGPIPE; readiness is asked with poll (descriptors above 1023
// are fine); errors are reported as the engine's socket error codes (10035 would block,
// 10061 refused, ...), mapped from errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An IPv4 endpoint; the address in network byte order.
struct NetAddress {
    uint32_t ip = 0;
    uint16_t port = 0;
};

// The engine's socket error codes.
constexpr int32_t NET_EINTR = 10004;
constexpr int32_t NET_EWOULDBLOCK = 10035;
constexpr int32_t NET_EINPROGRESS = 10036;
constexpr int32_t NET_ETIMEDOUT = 10060;
constexpr int32_t NET_ECONNREFUSED = 10061;
constexpr int32_t NET_HOST_NOT_FOUND = 11001;

// The error of the last failing call of this thread.
int32_t Net_LastError();
// The engine's code of an errno value.
int32_t Net_MapErrno(int error);

// New sockets, or -1.
int Net_OpenStream();
int Net_OpenDatagram();
void Net_Close(int socket);

// Options: 0 on success, -1 on failure (the error through Net_LastError).
int Net_SetNoDelay(int socket);
int Net_SetLinger(int socket, bool on, int seconds);
int Net_SetReuseAddress(int socket);
int Net_SetBroadcast(int socket);
int Net_SetNonBlocking(int socket, bool nonBlocking);
int Net_SetTimeouts(int socket, int32_t receiveMs, int32_t sendMs);
int Net_SetReceiveTimeout(int socket, int32_t milliseconds);
int Net_SetSendTimeout(int socket, int32_t milliseconds);

// Binds to any local address on the port.
int Net_Bind(int socket, uint16_t port);
// Binds to the loopback address only (127.0.0.1): reachable from this machine alone.
int Net_BindLoopback(int socket, uint16_t port);
int Net_Listen(int socket, int backlog);
// The accepted socket, or -1; peer receives its address.
int Net_Accept(int socket, NetAddress* peer);
// 0 when connected; -1 otherwise. A non-blocking connect still under way fails with
// NET_EWOULDBLOCK, as the engine expects.
int Net_Connect(int socket, const NetAddress& address);
// The socket's pending error (SO_ERROR) as an engine code, 0 when none.
int32_t Net_PendingError(int socket);
bool Net_PeerName(int socket, NetAddress* peer);
bool Net_LocalName(int socket, NetAddress* local);

// One send or receive; the byte count or -1.
int64_t Net_Send(int socket, const void* data, size_t length);
int64_t Net_Recv(int socket, void* block, size_t size);
// A receive that never waits: -1 with NET_EWOULDBLOCK when nothing is there, 0 when the peer
// has closed.
int64_t Net_RecvNow(int socket, void* block, size_t size);
int64_t Net_RecvFrom(int socket, void* block, size_t size, NetAddress* from);
int64_t Net_SendTo(int socket, const void* data, size_t length, const NetAddress& to);
// Bytes waiting to be read (FIONREAD); 0 on failure.
int64_t Net_Available(int socket);

// Readiness with a time limit in milliseconds (0: just look): 1 ready, 0 not, -1 failure.
int Net_WaitReadable(int socket, int32_t milliseconds);
int Net_WaitWritable(int socket, int32_t milliseconds);

// Resolves a host ("localhost" is 127.0.0.1, dotted addresses directly, else the first IPv4
// address of the name); false with the look-up's error code in error.
bool Net_Resolve(const char* host, NetAddress* out, int32_t* error);
// "%d.%d.%d.%d".
std::string Net_AddressText(uint32_t ip);
