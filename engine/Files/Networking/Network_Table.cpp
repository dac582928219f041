#include "Files/Networking/Network_Table.h"

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Networking/Network_Reliable.h"
#include "Files/Networking/Network_Server.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_Thread.h"
#include "Files/Support/Support_Timing.h"

int32_t g_NetworkConnectTimeoutMs = 50000;
bool g_network_async_connect = false;
int32_t g_NetworkLastError = 0;
bool g_NetworkDebug = false;

namespace {

Mutex g_NetworkMutex;  // "SocketMutex"
NetworkEntry g_NetworkEntries[kNetworkMaxIds];

// Destroys a socket object: out of every server's client set first.
void NetworkDestroySocket(qkSocket* socket) {
    for (NetworkEntry& entry : g_NetworkEntries) {
        if (entry.inUse && entry.server != nullptr) entry.server->RemoveClient(socket);
    }
    socket->Close();
    socket->m_connectionState = NETWORK_CLIENT_CLOSED;
    delete socket;
}

void NetworkFreeEntry(int32_t id) {
    NetworkEntry& entry = g_NetworkEntries[id];
    if (!entry.inUse) return;
    entry.inUse = false;
    entry.client = false;
    qkServer* server = entry.server;
    qkSocket* socket = entry.socket;
    entry.server = nullptr;
    entry.socket = nullptr;
    if (server != nullptr) {
        // The server's clients go with it, ids and all.
        for (int32_t other = 0; other < kNetworkMaxIds; ++other) {
            NetworkEntry& client = g_NetworkEntries[other];
            if (!client.inUse || !client.client || client.socket == nullptr) continue;
            if (!server->RemoveClient(client.socket)) continue;
            client.socket->Close();
            client.socket->m_connectionState = NETWORK_CLIENT_CLOSED;
            delete client.socket;
            client = NetworkEntry{};
        }
        Rely_ForgetSocket(id);
        delete server;
    }
    if (socket != nullptr) {
        Rely_ForgetSocket(id);
        NetworkDestroySocket(socket);
    }
}

// Builds the event map (the DsMutex is taken and released inside) and posts it afterwards.
void NetworkPost(const DSMapPair* pairs, int32_t count, int32_t bufferIndex) {
    const int32_t map = DS_MapCreateFromPairs(count, pairs);
    if (bufferIndex >= 0) {
        Async_PostMapEventWithBuffer(map, bufferIndex, ev_web_networking);
    } else {
        Async_PostMapEvent(map, ev_web_networking);
    }
}

}  // namespace

void Network_Lock() { g_NetworkMutex.Lock(); }
void Network_Unlock() { g_NetworkMutex.Unlock(); }

NetworkEntry* Network_EntryInUse(int32_t id) {
    if (id < 0 || id >= kNetworkMaxIds || !g_NetworkEntries[id].inUse) return nullptr;
    return &g_NetworkEntries[id];
}

int32_t Network_AllocateId() {
    NetworkHold hold;
    for (int32_t id = 0; id < kNetworkMaxIds; ++id) {
        if (g_NetworkEntries[id].inUse) continue;
        g_NetworkEntries[id] = NetworkEntry{};
        g_NetworkEntries[id].inUse = true;
        return id;
    }
    return -1;
}

void Network_FreeSocket(int32_t id) {
    if (id >= kNetworkMaxIds) {
        Console_Debug().Output("FreeSocket: Specified socket %d invalid\n", id);
        return;
    }
    if (id < 0) return;
    NetworkHold hold;
    NetworkFreeEntry(id);
}

int32_t Network_FreeSocketByPointer(qkSocket* socket) {
    NetworkHold hold;
    for (int32_t id = 0; id < kNetworkMaxIds; ++id) {
        if (g_NetworkEntries[id].inUse && g_NetworkEntries[id].socket == socket) {
            NetworkFreeEntry(id);
            return id;
        }
    }
    return -1;
}

void Network_ResetTable() {
    NetworkHold hold;
    for (NetworkEntry& entry : g_NetworkEntries) entry = NetworkEntry{};
}

void Network_FreeAll() {
    NetworkHold hold;
    for (int32_t id = 0; id < kNetworkMaxIds; ++id) NetworkFreeEntry(id);
    Rely_FreeAll();
}

void Network_Process() {
    NetworkHold hold;
    for (int32_t id = 0; id < kNetworkMaxIds; ++id) {
        NetworkEntry& entry = g_NetworkEntries[id];
        if (!entry.inUse) continue;
        if (entry.socket != nullptr) entry.socket->ProcessConnecting();
        if (!entry.inUse) continue;
        if (entry.server != nullptr) {
            entry.server->Process();
            continue;
        }
        qkSocket* socket = entry.socket;
        if (socket == nullptr || entry.client || socket->m_receive.empty() || socket->m_socket < 0) continue;
        if (socket->m_connecting || socket->m_handshakeRunning) continue;
        if (socket->IsStreamClass()) {
            if (!socket->ReceiveTCP(nullptr)) {
                // A standalone client whose peer closed (or that had to be closed) hears it once.
                const std::string ip = socket->m_peerText;
                socket->Close();
                Network_PostConnectEvent(id, id, socket->m_port, socket->m_port, ip, false);
            }
        } else {
            socket->ReceiveUDP();
        }
    }
    Rely_Update();
}

void Network_ProcessServers() {
    NetworkHold hold;
    for (NetworkEntry& entry : g_NetworkEntries) {
        if (entry.inUse && entry.server != nullptr) entry.server->Process();
    }
}

int64_t Network_Now() { return Timing_GetMicroseconds(); }

void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, int32_t otherPort,
                              const std::string& ip, bool connected) {
    NetworkHold hold;
    const DSMapPair pairs[] = {
        {"type", connected ? 1.0 : 2.0, nullptr},
        {"id", static_cast<double>(serverId), nullptr},
        {"socket", static_cast<double>(clientId), nullptr},
        {"port", static_cast<double>(port), nullptr},
        {"other_port", static_cast<double>(otherPort), nullptr},
        {"ip", 0, ip.c_str()},
    };
    NetworkPost(pairs, 6, -1);
}

void Network_PostDataEvent(int32_t id, int32_t bufferIndex, int32_t size, const std::string& ip, int32_t port) {
    NetworkHold hold;
    const DSMapPair pairs[] = {
        {"type", 3, nullptr},
        {"id", static_cast<double>(id), nullptr},
        {"buffer", static_cast<double>(bufferIndex), nullptr},
        {"size", static_cast<double>(size), nullptr},
        {"ip", 0, ip.c_str()},
        {"port", static_cast<double>(port), nullptr},
    };
    NetworkPost(pairs, 6, bufferIndex);
}

void Network_PostConnectResult(int32_t id, bool succeeded, const std::string& ip, int32_t port) {
    NetworkHold hold;
    const DSMapPair pairs[] = {
        {"type", 4, nullptr},
        {"socket", static_cast<double>(id), nullptr},
        {"id", static_cast<double>(id), nullptr},
        {"succeeded", succeeded ? 1.0 : 0.0, nullptr},
        {"ip", 0, ip.c_str()},
        {"port", static_cast<double>(port), nullptr},
    };
    NetworkPost(pairs, 6, -1);
}

void Network_Install() {
    RunStepHooks hooks;
    hooks.networkEvents = Network_Process;
    Run_SetStepHooks(hooks);
}
