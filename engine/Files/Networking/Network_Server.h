// qkServer: one listening socket and, for stream types, the clients it accepted. Each frame it
// accepts clients, runs the server side of the engine handshake and of the WebSocket upgrade,
// reads client data and posts connect, disconnect and data events. Datagram servers only
// receive: every datagram becomes a data event under the server's own id.
#pragma once

#include <cstdint>
#include <vector>

class qkSocket;

constexpr int32_t kNetworkServerMaxClients = 1014;

class qkServer {
public:
    explicit qkServer(bool raw);
    ~qkServer();
    qkServer(const qkServer&) = delete;
    qkServer& operator=(const qkServer&) = delete;

    int Start(int32_t type, int32_t port, int32_t maximumClients, bool debugger);
    void SetId(int32_t id);
    // Takes the socket out of the client set; true when it was there.
    bool RemoveClient(qkSocket* socket);
    bool HasClient(const qkSocket* socket) const;
    void Process();
    void HandleClientData(qkSocket* client, const uint8_t* data, size_t length);
    // The WebSocket upgrade of a client in state 4, once its request is complete.
    bool AcceptWebSocket(qkSocket* client, const uint8_t* request, size_t length);

    qkSocket* m_listener = nullptr;
    std::vector<qkSocket*> m_clients;  // accepted and not yet gone, in accept order
    std::vector<uint8_t> m_receive;    // datagram receive block
    int32_t m_networkId = 0;
    bool m_raw = false;
    int32_t m_type = 0;
    int32_t m_maximumClients = kNetworkServerMaxClients;
    int32_t m_clientCount = 0;

private:
    void AcceptClient();
    void ProcessStream();
    void ProcessDatagram();
    // Closes a client whose peer went away (or that failed), frees its id and posts the
    // disconnect event when it had got past the handshake.
    void DropClient(qkSocket* client);
    void Refuse(int osSocket, const char* address);
    void DropStaleHandshakes();
};

// The body of network_create_server and network_create_server_raw: the id, or -1.
int32_t Network_CreateServer(int32_t type, int32_t port, int32_t maximumClients, bool raw);
