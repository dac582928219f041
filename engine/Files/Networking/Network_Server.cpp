#include "Files/Networking/Network_Server.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr int32_t kServerDatagramBlock = 65536;
constexpr size_t kServerDatagramGrowth = 32768;
constexpr int32_t kServerDatagramsPerFrame = 1024;
// Clients accepted by one frame's work at most.
constexpr int32_t kServerAcceptsPerFrame = 64;
// An upgrade request longer than this is refused.
constexpr size_t kServerMaxUpgradeRequest = 8192;
constexpr char kServerBye[] = "TS:BYE";

bool ServerIsStreamType(int32_t type) { return type == 0 || type == 3 || type == NETWORK_TYPE_WEBSOCKET; }

}  // namespace

qkServer::qkServer(bool raw) : m_raw(raw) { m_receive.resize(kServerDatagramBlock); }

qkServer::~qkServer() { delete m_listener; }

int qkServer::Start(int32_t type, int32_t port, int32_t maximumClients, bool debugger) {
    m_maximumClients = maximumClients;
    m_type = type;
    if (type < 0 || type > 6 || type == NETWORK_TYPE_BLUETOOTH) return -1;
    delete m_listener;
    m_listener = new qkSocket(type == 3 ? 0 : (type == 4 || type == 5 ? NETWORK_TYPE_UDP : type));
    m_listener->m_debuggerLink = debugger;
    if (m_listener->Open() != 0 || m_listener->m_socket < 0) {
        Console_Debug().Output("Error: Can't open main server socket\n");
        delete m_listener;
        m_listener = nullptr;
        return -1;
    }
    const int bound = m_listener->Bind(static_cast<uint16_t>(port));
    if (bound != 0) {
        Console_Debug().Output("cannot bind port ");
        delete m_listener;
        m_listener = nullptr;
        return bound;
    }
    if (ServerIsStreamType(type)) {
        const int listening = m_listener->Listen(5);
        if (listening != 0) {
            Console_Debug().Output("cannot listen on selected port");
            delete m_listener;
            m_listener = nullptr;
            return listening;
        }
    } else {
        m_listener->SetReceiveBuffer(kServerDatagramBlock);
    }
    m_listener->m_port = port;
    m_clients.clear();
    return 0;
}

void qkServer::SetId(int32_t id) {
    m_networkId = id;
    if (m_listener != nullptr) m_listener->m_networkId = id;
}

bool qkServer::RemoveClient(qkSocket* socket) {
    auto found = std::find(m_clients.begin(), m_clients.end(), socket);
    if (found == m_clients.end()) return false;
    m_clients.erase(found);
    --m_clientCount;
    return true;
}

bool qkServer::HasClient(const qkSocket* socket) const {
    return std::find(m_clients.begin(), m_clients.end(), socket) != m_clients.end();
}

void qkServer::Process() {
    NetworkHold hold;
    if (m_listener == nullptr || m_listener->m_socket < 0) return;
    if (ServerIsStreamType(m_type)) {
        ProcessStream();
    } else {
        ProcessDatagram();
    }
}

void qkServer::Refuse(int osSocket, const char* address) {
    Console_Debug().Output("Client Refused: %s\n", address);
    if (Net_Send(osSocket, kServerBye, 6) != 6) Console_Debug().Output("send error");
    Net_Close(osSocket);
}

void qkServer::AcceptClient() {
    NetAddress peer;
    const int osSocket = m_listener->Accept(&peer);
    if (osSocket < 0) return;
    const std::string address = Net_AddressText(peer.ip);
    if (m_clientCount >= m_maximumClients) {
        Refuse(osSocket, address.c_str());
        return;
    }
    const int32_t id = Network_AllocateId();
    if (id < 0) {
        Refuse(osSocket, address.c_str());
        return;
    }
    auto* client = new qkSocket(osSocket, m_type, true);
    client->m_server = this;
    NetworkEntry* entry = Network_EntryInUse(id);
    entry->client = true;
    entry->socket = client;
    ++m_clientCount;
    m_clients.push_back(client);
    // A client's sends wait for room only a bounded time (qkSocket::Send); reads never block.
    Net_SetNonBlocking(osSocket, true);
    Net_SetNoDelay(osSocket);
    client->GetPeerName();
    client->m_networkId = id;
    client->m_connectStart = Network_Now();
    Console_Debug().Output("Client(%d) Connected: %s\n", id, client->m_peerText.c_str());
    client->m_port = m_listener->m_port;
    if (m_type == NETWORK_TYPE_WEBSOCKET) {
        client->m_connectionState = NETWORK_CLIENT_UPGRADING;
    } else if (m_raw) {
        client->m_connectionState = NETWORK_CLIENT_CONNECTED;
        Network_PostConnectEvent(m_networkId, id, client->m_port, client->m_peerPort, client->m_peerText, true);
    } else {
        client->m_connectionState = NETWORK_CLIENT_GREETED;
        if (client->Send(kNetworkGreeting, sizeof(kNetworkGreeting)) != static_cast<int64_t>(sizeof(kNetworkGreeting))) {
            Console_Debug().Output("send error");
            client->m_connectionState = NETWORK_CLIENT_CLOSED;
        }
    }
}

void qkServer::DropClient(qkSocket* client) {
    const int32_t id = client->m_networkId;
    const bool announced = client->m_connectionState > NETWORK_CLIENT_GREETED &&
                           client->m_connectionState != NETWORK_CLIENT_CLOSED;
    const std::string address = client->m_peerText;
    const int32_t port = client->m_port;
    const int32_t otherPort = client->m_peerPort;
    Console_Debug().Output("Client(%d) Disconnected: %s\n", id, address.c_str());
    RemoveClient(client);
    client->Close();
    client->m_connectionState = NETWORK_CLIENT_CLOSED;
    Network_FreeSocketByPointer(client);
    if (announced) Network_PostConnectEvent(m_networkId, id, port, otherPort, address, false);
}

void qkServer::DropStaleHandshakes() {
    const int64_t limit = static_cast<int64_t>(g_NetworkConnectTimeoutMs) * 1000;
    const int64_t now = Network_Now();
    const std::vector<qkSocket*> clients = m_clients;
    for (qkSocket* client : clients) {
        const int32_t state = client->m_connectionState;
        if ((state == NETWORK_CLIENT_GREETED || state == NETWORK_CLIENT_UPGRADING) && now - client->m_connectStart > limit) {
            Console_Debug().Output("Client(%d) did not finish its handshake in time\n", client->m_networkId);
            DropClient(client);
        }
    }
}

void qkServer::ProcessStream() {
    std::vector<pollfd> watched;
    watched.push_back({m_listener->m_socket, POLLIN, 0});
    const std::vector<qkSocket*> clients = m_clients;
    for (qkSocket* client : clients) watched.push_back({client->m_socket, POLLIN, 0});
    if (poll(watched.data(), watched.size(), 0) < 0) {
        Network_LogSocketError(Net_MapErrno(errno));
        return;
    }
    if (watched[0].revents != 0) {
        for (int32_t i = 0; i < kServerAcceptsPerFrame && Net_WaitReadable(m_listener->m_socket, 0) == 1; ++i) AcceptClient();
    }
    for (size_t i = 0; i < clients.size(); ++i) {
        qkSocket* client = clients[i];
        if (!HasClient(client)) continue;  // dropped while an earlier client was handled
        if (client->m_connectionState == NETWORK_CLIENT_CLOSED) {
            DropClient(client);
            continue;
        }
        if (watched[i + 1].revents == 0) continue;
        if (!client->ReceiveTCP(this) || client->m_connectionState == NETWORK_CLIENT_CLOSED) DropClient(client);
    }
    DropStaleHandshakes();
}

void qkServer::ProcessDatagram() {
    for (int32_t count = 0; count < kServerDatagramsPerFrame; ++count) {
        if (Net_WaitReadable(m_listener->m_socket, 0) != 1) return;
        const int64_t waiting = m_listener->Available();
        if (waiting > static_cast<int64_t>(m_receive.size())) m_receive.resize(m_receive.size() + kServerDatagramGrowth);
        NetAddress from;
        const int64_t got = Net_RecvFrom(m_listener->m_socket, m_receive.data(), m_receive.size(), &from);
        if (got < 0) return;
        m_listener->m_peerText = Net_AddressText(from.ip);
        m_listener->m_port = from.port;
        m_listener->m_peerPort = from.port;
        HandleClientData(m_listener, m_receive.data(), static_cast<size_t>(got));
    }
}

void qkServer::HandleClientData(qkSocket* client, const uint8_t* data, size_t length) {
    if (!ServerIsStreamType(m_type)) {
        client->PostData(data, length);
        return;
    }
    switch (client->m_connectionState) {
    case NETWORK_CLIENT_UPGRADING: {
        // The request may come in pieces: it is kept until its blank line arrives.
        std::vector<uint8_t>& request = client->m_upgradeRequest;
        request.insert(request.end(), data, data + length);
        const std::string text(request.begin(), request.end());
        const size_t end = text.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (request.size() > kServerMaxUpgradeRequest ||
                (request.size() >= 3 && std::memcmp(request.data(), "GET", 3) != 0)) {
                AcceptWebSocket(client, request.data(), request.size());
                client->m_connectionState = NETWORK_CLIENT_CLOSED;
            }
            return;
        }
        const std::vector<uint8_t> rest(request.begin() + static_cast<std::ptrdiff_t>(end + 4), request.end());
        const bool upgraded = AcceptWebSocket(client, request.data(), end + 4);
        request.clear();
        if (!upgraded) {
            // Dropped without an event: it never connected.
            client->m_connectionState = NETWORK_CLIENT_CLOSED;
            return;
        }
        if (!rest.empty() && !client->ReceiveStreamBytes(rest.data(), rest.size(), this)) {
            client->m_connectionState = NETWORK_CLIENT_CLOSED;
        }
        return;
    }
    case NETWORK_CLIENT_GREETED: {
        const bool answered = length >= 12 && Network_ReadWord(data) == kNetworkClientMagic1 &&
                              Network_ReadWord(data + 4) == kNetworkClientMagic2 && Network_ReadWord(data + 8) == 16;
        if (!answered) {
            Console_Debug().Output("ERROR: login failed\n");
            client->m_connectionState = NETWORK_CLIENT_CLOSED;
            return;
        }
        uint8_t confirmation[12];
        Network_WriteWord(confirmation, kNetworkServerMagic1);
        Network_WriteWord(confirmation + 4, kNetworkServerMagic2);
        Network_WriteWord(confirmation + 8, 12);
        if (m_type == NETWORK_TYPE_WEBSOCKET) {
            client->SendWebSocketFrame(confirmation, sizeof(confirmation), false);
        } else {
            client->Send(confirmation, sizeof(confirmation));
        }
        client->m_connectionState = NETWORK_CLIENT_CONNECTED;
        Network_PostConnectEvent(m_networkId, client->m_networkId, client->m_port, client->m_peerPort,
                                 client->m_peerText, true);
        // Packets sent right behind the answer arrived with it.
        const size_t consumed = std::min<size_t>(length, 16);
        if (length > consumed && !client->ReceiveStreamBytes(data + consumed, length - consumed, this)) {
            client->m_connectionState = NETWORK_CLIENT_CLOSED;
        }
        return;
    }
    case NETWORK_CLIENT_CONNECTED:
        client->PostData(data, length);
        return;
    default:
        return;
    }
}

int32_t Network_CreateServer(int32_t type, int32_t port, int32_t maximumClients, bool raw) {
    NetworkHold hold;
    if (maximumClients > kNetworkServerMaxClients) {
        Code_Error("Maximum number of clients for server must be less than %d on this platform", kNetworkServerMaxClients);
        return -1;
    }
    if (maximumClients < 1) {
        Code_Error("Maximum number of clients for server cannot be less than 1");
        return -1;
    }
    if (type == NETWORK_TYPE_BLUETOOTH) {
        Code_Error("Error: Bluetooth not yet implemented");
        return -1;
    }
    const int32_t id = Network_AllocateId();
    if (id < 0) {
        Code_Error("Cannot allocate anymore sockets");
        return -1;
    }
    auto* server = new qkServer(raw);
    Network_EntryInUse(id)->server = server;
    if (server->Start(type, port, maximumClients, false) != 0) {
        Network_FreeSocket(id);
        return -1;
    }
    server->SetId(id);
    return id;
}
