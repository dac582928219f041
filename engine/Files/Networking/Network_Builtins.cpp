// The seventeen network builtins.
#include "Files/Networking/Network_Builtins.h"

#include <algorithm>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Networking/Network_Reliable.h"
#include "Files/Networking/Network_Server.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "Files/Option/Option_CommandLine.h"

namespace {

constexpr size_t kBuiltinSocketReceiveBlock = 65536;

// The socket of an id in use that holds one, or null.
qkSocket* NetworkBuiltinSocket(int32_t id) {
    NetworkEntry* entry = Network_EntryInUse(id);
    return entry != nullptr ? entry->socket : nullptr;
}

// The socket an id sends through: its own, or its server's listening socket.
qkSocket* NetworkBuiltinSender(int32_t id) {
    NetworkEntry* entry = Network_EntryInUse(id);
    if (entry == nullptr) return nullptr;
    if (entry->socket != nullptr) return entry->socket;
    return entry->server != nullptr ? entry->server->m_listener : nullptr;
}

// The bytes of a send: at most the buffer's size; false for a missing buffer or a negative
// size.
bool NetworkBuiltinBytes(int32_t buffer, int32_t size, const uint8_t** data, size_t* length) {
    int64_t available = 0;
    if (size < 0 || !NetworkBuffer_Bytes(buffer, data, &available)) return false;
    *length = static_cast<size_t>(std::min<int64_t>(size, available));
    return true;
}

// A new socket of the type in a new id: the id, or -1 after the builtins' error.
int32_t NetworkBuiltinNewSocket(int32_t type) {
    if (type == NETWORK_TYPE_BLUETOOTH) {
        Code_Error("Error: Bluetooth not yet implemented");
        return -1;
    }
    const int32_t id = Network_AllocateId();
    if (id < 0) {
        Code_Error("Cannot allocate any more sockets");
        return -1;
    }
    auto* socket = new qkSocket(type);
    socket->m_networkId = id;
    socket->SetReceiveBuffer(kBuiltinSocketReceiveBlock);
    Network_EntryInUse(id)->socket = socket;
    return id;
}

QK_BUILTIN(F_network_create_socket) {
    CBuiltinArgs<1> a(argc, args);
    NetworkHold hold;
    Builtin_ReturnReal(result, -1);
    const int32_t type = QKGetInt32(a.Values(), 0);
    const int32_t id = NetworkBuiltinNewSocket(type);
    if (id < 0) return;
    if (type == NETWORK_TYPE_UDP || type == 4 || type == 5) NetworkBuiltinSocket(id)->CreateHandle();
    Builtin_ReturnReal(result, id);
}

QK_BUILTIN(F_network_create_socket_ext) {
    CBuiltinArgs<2> a(argc, args);
    NetworkHold hold;
    Builtin_ReturnReal(result, -1);
    const int32_t type = QKGetInt32(a.Values(), 0);
    const int32_t port = QKGetInt32(a.Values(), 1);
    const int32_t id = NetworkBuiltinNewSocket(type);
    if (id < 0) return;
    qkSocket* socket = NetworkBuiltinSocket(id);
    socket->CreateHandle();
    if (type != 3 && socket->Bind(static_cast<uint16_t>(port)) != 0) {
        Network_FreeSocket(id);
        return;
    }
    Builtin_ReturnReal(result, id);
}

QK_BUILTIN(F_network_create_server) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, Network_CreateServer(QKGetInt32(a.Values(), 0), QKGetInt32(a.Values(), 1),
                                                    QKGetInt32(a.Values(), 2), false));
}

QK_BUILTIN(F_network_create_server_raw) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, Network_CreateServer(QKGetInt32(a.Values(), 0), QKGetInt32(a.Values(), 1),
                                                    QKGetInt32(a.Values(), 2), true));
}

// The connect of the four connect builtins: the result, or nothing (after the error) for a
// refused socket id.
bool NetworkBuiltinConnect(int32_t argc, RValue* args, bool raw, int* outcome, qkSocket** connected) {
    CBuiltinArgs<3> a(argc, args);
    qkSocket* socket = NetworkBuiltinSocket(QKGetInt32(a.Values(), 0));
    if (socket == nullptr) {
        Code_Error("Illegal socket index");
        return false;
    }
    const char* host = QKGetString(a.Values(), 1);
    const int32_t port = QKGetInt32(a.Values(), 2);
    if (!raw) {
        *outcome = socket->ConnectWrap(host, port, true);
    } else if (socket->IsWebSocket()) {
        *outcome = socket->ConnectWrap(host, port, false);
    } else {
        *outcome = socket->Connect(host, port);
        // A background raw connect reports its outcome from the per-frame poll.
        socket->m_handshakeAfterConnect = false;
    }
    *connected = socket;
    return true;
}

QK_BUILTIN(F_network_connect) {
    NetworkHold hold;
    Builtin_ReturnReal(result, 0);
    if (argc != 3) {
        Code_Error("Illegal argument count");
        return;
    }
    int outcome = 0;
    qkSocket* socket = nullptr;
    if (NetworkBuiltinConnect(argc, args, false, &outcome, &socket)) Builtin_ReturnReal(result, outcome);
}

QK_BUILTIN(F_network_connect_raw) {
    NetworkHold hold;
    Builtin_ReturnReal(result, -1);
    int outcome = 0;
    qkSocket* socket = nullptr;
    if (NetworkBuiltinConnect(argc, args, true, &outcome, &socket)) Builtin_ReturnReal(result, outcome);
}

// The asynchronous connects answer the socket's id. A connect that completed at once is
// announced at once; a background connect is announced once, with its real outcome, by the
// per-frame poll.
void NetworkBuiltinConnectAsync(RValue* result, int32_t argc, RValue* args, bool raw) {
    NetworkHold hold;
    Builtin_ReturnReal(result, -1);
    int outcome = 0;
    qkSocket* socket = nullptr;
    if (!NetworkBuiltinConnect(argc, args, raw, &outcome, &socket) || outcome < 0) return;
    if (!socket->m_connecting && !socket->m_handshakeRunning && !g_network_async_connect) {
        Network_PostConnectResult(socket->m_networkId, true, socket->m_peerText, socket->m_port);
    }
    Builtin_ReturnReal(result, socket->m_networkId);
}

QK_BUILTIN(F_network_connect_async) { NetworkBuiltinConnectAsync(result, argc, args, false); }
QK_BUILTIN(F_network_connect_raw_async) { NetworkBuiltinConnectAsync(result, argc, args, true); }

QK_BUILTIN(F_network_send_packet) {
    CBuiltinArgs<3> a(argc, args);
    NetworkHold hold;
    Builtin_ReturnReal(result, -1);
    qkSocket* socket = NetworkBuiltinSender(QKGetInt32(a.Values(), 0));
    const uint8_t* data = nullptr;
    size_t length = 0;
    if (socket == nullptr || !NetworkBuiltinBytes(QKGetInt32(a.Values(), 1), QKGetInt32(a.Values(), 2), &data, &length)) return;
    const int64_t sent = socket->IsWebSocket() ? socket->SendWebSocketFrame(data, length, true) : socket->SendPacket(data, length);
    Builtin_ReturnReal(result, static_cast<double>(sent));
}

QK_BUILTIN(F_network_send_raw) {
    CBuiltinArgs<3> a(argc, args);
    NetworkHold hold;
    Builtin_ReturnReal(result, -1);
    qkSocket* socket = NetworkBuiltinSender(QKGetInt32(a.Values(), 0));
    const uint8_t* data = nullptr;
    size_t length = 0;
    if (socket == nullptr || !NetworkBuiltinBytes(QKGetInt32(a.Values(), 1), QKGetInt32(a.Values(), 2), &data, &length)) return;
    const int64_t sent = socket->IsWebSocket() ? socket->SendWebSocketFrame(data, length, false) : socket->Send(data, length);
    Builtin_ReturnReal(result, static_cast<double>(sent));
}

QK_BUILTIN(F_network_send_broadcast) {
    CBuiltinArgs<4> a(argc, args);
    NetworkHold hold;
    Builtin_ReturnReal(result, -1);
    qkSocket* socket = NetworkBuiltinSender(QKGetInt32(a.Values(), 0));
    const int32_t port = QKGetInt32(a.Values(), 1);
    const uint8_t* data = nullptr;
    int64_t available = 0;
    if (!NetworkBuffer_Bytes(QKGetInt32(a.Values(), 2), &data, &available)) {
        Code_Error("Illegal Buffer ID");
        return;
    }
    const int32_t size = QKGetInt32(a.Values(), 3);
    if (socket == nullptr || size < 0) return;
    const size_t length = static_cast<size_t>(std::min<int64_t>(size, available));
    const int sent = socket->SendBroadcast(port, data, length);
    Builtin_ReturnReal(result, sent == 0 ? static_cast<double>(length) : sent);
}

int32_t Network_SendUDP(int32_t id, const char* host, int32_t port, int32_t buffer, int32_t size, bool withHeader) {
    NetworkHold hold;
    qkSocket* socket = NetworkBuiltinSender(id);
    const uint8_t* data = nullptr;
    size_t length = 0;
    if (socket == nullptr || !NetworkBuiltinBytes(buffer, size, &data, &length)) return -1;
    NetworkEntry* entry = Network_EntryInUse(id);
    if (withHeader && entry->socket != nullptr && entry->socket->m_reliableUdp) {
        return Rely_SendReliable(id, host, port, data, length);
    }
    return socket->SendToPacket(host, port, data, length, withHeader);
}

QK_BUILTIN(F_network_send_udp) {
    CBuiltinArgs<5> a(argc, args);
    Builtin_ReturnReal(result, Network_SendUDP(QKGetInt32(a.Values(), 0), QKGetString(a.Values(), 1),
                                               QKGetInt32(a.Values(), 2), QKGetInt32(a.Values(), 3),
                                               QKGetInt32(a.Values(), 4), true));
}

QK_BUILTIN(F_network_send_udp_raw) {
    CBuiltinArgs<5> a(argc, args);
    Builtin_ReturnReal(result, Network_SendUDP(QKGetInt32(a.Values(), 0), QKGetString(a.Values(), 1),
                                               QKGetInt32(a.Values(), 2), QKGetInt32(a.Values(), 3),
                                               QKGetInt32(a.Values(), 4), false));
}

QK_BUILTIN(F_network_resolve) {
    CBuiltinArgs<1> a(argc, args);
    RValue_SetString(result, Network_ResolveToText(QKGetString(a.Values(), 0)).c_str());
}

QK_BUILTIN(F_network_destroy) {
    CBuiltinArgs<1> a(argc, args);
    Network_FreeSocket(QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_network_set_timeout) {
    CBuiltinArgs<3> a(argc, args);
    NetworkHold hold;
    Builtin_ReturnReal(result, 0);
    qkSocket* socket = NetworkBuiltinSender(QKGetInt32(a.Values(), 0));
    if (socket != nullptr) Builtin_ReturnReal(result, socket->SetTimeouts(QKGetInt32(a.Values(), 1), QKGetInt32(a.Values(), 2)));
}

QK_BUILTIN(F_network_set_config) {
    CBuiltinArgs<2> a(argc, args);
    NetworkHold hold;
    Builtin_ReturnReal(result, 0);
    const int32_t option = QKGetInt32(a.Values(), 0);
    switch (option) {
    case 0:
        g_NetworkConnectTimeoutMs = QKGetInt32(a.Values(), 1);
        return;
    case 1:
        g_network_async_connect = QKGetBool(a.Values(), 1);
        return;
    case 2:
    case 3: {
        NetworkEntry* entry = Network_EntryInUse(QKGetInt32(a.Values(), 1));
        if (entry == nullptr) return;
        if (entry->server != nullptr) {
            Code_Error(option == 2 ? "unable to enable reliable UDP on a server it must be a socket"
                                   : "unable to disable reliable UDP on a server it must be a socket");
            return;
        }
        if (entry->socket != nullptr) entry->socket->m_reliableUdp = option == 2;
        return;
    }
    case 4: {
        qkSocket* socket = NetworkBuiltinSender(QKGetInt32(a.Values(), 1));
        if (socket != nullptr) Builtin_ReturnReal(result, socket->SetAbortiveClose());
        return;
    }
    default:
        Code_Error("network_set_config : unknown parameter");
        Builtin_ReturnReal(result, -1);
        return;
    }
}

const BuiltinTableEntry kNetworkBuiltins[] = {
    {"network_create_socket", F_network_create_socket, 1},
    {"network_create_socket_ext", F_network_create_socket_ext, 2},
    {"network_create_server", F_network_create_server, 3},
    {"network_create_server_raw", F_network_create_server_raw, 3},
    {"network_connect", F_network_connect, 3},
    {"network_connect_raw", F_network_connect_raw, 3},
    {"network_connect_async", F_network_connect_async, 3},
    {"network_connect_raw_async", F_network_connect_raw_async, 3},
    {"network_send_packet", F_network_send_packet, 3},
    {"network_send_raw", F_network_send_raw, 3},
    {"network_send_broadcast", F_network_send_broadcast, 4},
    {"network_send_udp", F_network_send_udp, 5},
    {"network_send_udp_raw", F_network_send_udp_raw, 5},
    {"network_resolve", F_network_resolve, 1},
    {"network_destroy", F_network_destroy, 1},
    {"network_set_timeout", F_network_set_timeout, 3},
    {"network_set_config", F_network_set_config, 2},
};

}  // namespace

void Network_RegisterBuiltins() {
    Network_ResetTable();
    g_NetworkDebug = Options_Get().networkDebug;
    Network_Install();
    Function_AddTable(kNetworkBuiltins);
}
