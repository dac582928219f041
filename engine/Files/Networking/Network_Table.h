// The socket table: 1,024 network ids shared by sockets, servers and the clients servers
// accepted; its lock ("SocketMutex", recursive, taken before the DsMutex; events are posted
// with the DsMutex released); the network settings; the per-frame pass; and the network
// events game code receives as `ev_web_networking` (68).
#pragma once

#include <cstdint>
#include <string>

class qkSocket;
class qkServer;

constexpr int32_t kNetworkMaxIds = 1024;

struct NetworkEntry {
    bool inUse = false;
    bool client = false;  // a client accepted by a server
    qkSocket* socket = nullptr;
    qkServer* server = nullptr;
};

// Settings.
extern int32_t g_NetworkConnectTimeoutMs;  // 50,000 by default
extern bool g_network_async_connect;       // connects run in the background
extern int32_t g_NetworkLastError;
extern bool g_NetworkDebug;                // "-networkdebug": dumps of every packet

void Network_Lock();
void Network_Unlock();
class NetworkHold {
public:
    NetworkHold() { Network_Lock(); }
    ~NetworkHold() { Network_Unlock(); }
    NetworkHold(const NetworkHold&) = delete;
    NetworkHold& operator=(const NetworkHold&) = delete;
};

// The entry of an id in use, or null (negative, above 1023 or free).
NetworkEntry* Network_EntryInUse(int32_t id);
int32_t Network_AllocateId();
// Frees the id: a server with every client it accepted, or a socket (removed from every
// server's client set). Logs "FreeSocket: Specified socket %d invalid\n" above 1023.
void Network_FreeSocket(int32_t id);
// Frees the in-use entry holding the socket; its id, or -1.
int32_t Network_FreeSocketByPointer(qkSocket* socket);
void Network_ResetTable();
void Network_FreeAll();

// The per-frame pass: connects and handshakes in progress, servers, received data; then the
// reliable UDP timers.
void Network_Process();
// Every server's per-frame work (also while a synchronous handshake read waits).
void Network_ProcessServers();

// Microseconds of the engine's clock.
int64_t Network_Now();

// The network events.
void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, int32_t otherPort,
                              const std::string& ip, bool connected);
void Network_PostDataEvent(int32_t id, int32_t bufferIndex, int32_t size, const std::string& ip, int32_t port);
void Network_PostConnectResult(int32_t id, bool succeeded, const std::string& ip, int32_t port);

// The buffers that carry received data and the bytes to send.
int32_t NetworkBuffer_CreateWithBytes(const uint8_t* data, size_t size);
// The bytes of a buffer and how many of them may be sent; false when it does not exist.
bool NetworkBuffer_Bytes(int32_t index, const uint8_t** data, int64_t* size);
void NetworkBuffer_Free(int32_t index);

// Start-up: the pass runs after the begin-step events each frame.
void Network_Install();
