#include "Files/Networking/Network_Socket.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Files/Networking/Network_Reliable.h"
#include "Files/Networking/Network_Server.h"
#include "Files/Networking/Network_Table.h"
#include "Files/Support/Support_Console.h"

const char kNetworkGreeting[18] = "TS:Dadiva-Connect";

namespace {

// A received block grows by this much beyond what is waiting.
constexpr size_t kSocketStreamGrowth = 16384;
constexpr size_t kSocketDatagramGrowth = 32768;
// Datagrams read by one frame's poll of a socket, so a flood cannot hold the frame.
constexpr int32_t kSocketDatagramsPerFrame = 1024;
// How long a send waits for room in total when the peer reads slowly.
constexpr int32_t kSocketSendWaitMs = 5000;
// A stream socket reads at most this much in one frame; the rest waits for the next.
constexpr size_t kSocketReadPerFrame = 1u << 20;
// The engine's code of a stream socket that is not connected.
constexpr int32_t kSocketNotConnected = 10057;

struct SocketErrorName {
    int32_t code;
    const char* name;
    const char* text;
};

const SocketErrorName kSocketErrorTable[] = {
    {10004, "WSAEINTR", "interrupted system call"},
    {10009, "WSAEBADF", "bad file number"},
    {10013, "WSAEACCES", "permission denied"},
    {10014, "WSAEFAULT", "bad address"},
    {10022, "WSAEINVAL", "invalid argument"},
    {10024, "WSAEMFILE", "too many open files"},
    {10035, "WSAEWOULDBLOCK", "operation would block"},
    {10036, "WSAEINPROGRESS", "operation now in progress"},
    {10037, "WSAEALREADY", "operation already in progress"},
    {10038, "WSAENOTSOCK", "socket operation on non-socket"},
    {10039, "WSAEDESTADDRREQ", "destination address required"},
    {10040, "WSAEMSGSIZE", "message too long"},
    {10041, "WSAEPROTOTYPE", "protocol wrong type for socket"},
    {10042, "WSAENOPROTOOPT", "bad protocol option / protocol not available"},
    {10043, "WSAEPROTONOSUPPORT", "protocol not suppported"},
    {10045, "WSAEOPNOTSUPP", "operation not supported on socket"},
    {10060, "WSAETIMEDOUT", "Connection timed out."},
    {10061, "WSAECONNREFUSED", "Connection refused."},
    {10108, "WSASERVICE_NOT_FOUND", "(Winsock2)"},
};

// Bytes that may be the start of a packet tag: fewer than 12 of them wait for the rest.
bool SocketLooksLikeTagStart(const uint8_t* bytes, size_t count) {
    uint8_t tag[4], debugger[4];
    Network_WriteWord(tag, kNetworkPacketTag);
    Network_WriteWord(debugger, kNetworkDebuggerTag);
    const size_t compared = std::min<size_t>(count, 4);
    return std::memcmp(bytes, tag, compared) == 0 || std::memcmp(bytes, debugger, compared) == 0;
}

}  // namespace

bool Network_Resolve(const char* host, NetAddress* out) {
    int32_t error = 0;
    if (Net_Resolve(host, out, &error)) return true;
    g_NetworkLastError = error;
    return false;
}

std::string Network_ResolveToText(const char* host) {
    NetAddress address;
    return Network_Resolve(host, &address) ? Net_AddressText(address.ip) : std::string();
}

void Network_LogSocketError(int32_t code) {
    for (const SocketErrorName& entry : kSocketErrorTable) {
        if (entry.code == code) {
            Console_Debug().Output("Error (%s): %s\n", entry.name, entry.text);
            return;
        }
    }
}

void Network_HexDump(const uint8_t* data, size_t length) {
    for (size_t offset = 0; offset < length; offset += 16) {
        std::string line;
        char piece[16];
        std::snprintf(piece, sizeof(piece), "%08x :: ", static_cast<unsigned>(offset));
        line += piece;
        const size_t end = std::min(length, offset + 16);
        for (size_t i = offset; i < end; ++i) {
            std::snprintf(piece, sizeof(piece), " %02x", data[i]);
            line += piece;
        }
        line += '\t';
        for (size_t i = offset; i < end; ++i) {
            line += ' ';
            line += std::isalnum(data[i]) ? static_cast<char>(data[i]) : '.';
        }
        Console_Debug().Output("%s\n", line.c_str());
    }
}

qkSocket::qkSocket(int32_t type) { Init(type); }

qkSocket::qkSocket(int osSocket, int32_t type, bool withBuffer) {
    Init(type);
    m_socket = osSocket;
    if (withBuffer) SetReceiveBuffer(4096);
}

qkSocket::~qkSocket() {
    Close();
    Net_Close(m_broadcastSocket);
}

void qkSocket::Init(int32_t type) {
    m_socket = -1;
    m_broadcastSocket = -1;
    m_server = nullptr;
    m_connectionState = NETWORK_CLIENT_NONE;
    m_debuggerLink = false;
    g_NetworkLastError = 0;
    m_type = type;
    m_receiveTimeout = 120;
    m_sendTimeout = 120;
    m_connecting = m_handshakeAfterConnect = m_handshakeWanted = m_handshakeRunning = false;
    m_handshakeStart = m_connectStart = 0;
    m_reliableUdp = false;
    m_peerText.clear();
}

int qkSocket::Open() {
    if (m_socket < 0) {
        if (m_type == 0 || m_type == NETWORK_TYPE_WEBSOCKET) {
            m_socket = Net_OpenStream();
        } else if (m_type == NETWORK_TYPE_UDP) {
            m_socket = Net_OpenDatagram();
        } else {
            return -1;
        }
        if (m_socket < 0) {
            Console_Debug().Output("Error: Can't create socket\n");
            return -1;
        }
    }
    if (IsStreamClass()) {
        if (Net_SetNoDelay(m_socket) != 0) {
            Console_Debug().Output("Error (0x%8x): Could not set socket option\n", Net_LastError());
            return Net_LastError();
        }
        if (Net_SetLinger(m_socket, m_debuggerLink, 0) != 0) {
            Console_Debug().Output("Error (0x%08x): Could not set socket option\n", Net_LastError());
            return Net_LastError();
        }
    }
    if (Net_SetNonBlocking(m_socket, true) != 0) Console_Debug().Output("Error: Can't put socket into ASYNC mode\n");
    return SetTimeouts(m_receiveTimeout, m_sendTimeout);
}

void qkSocket::CreateHandle() {
    if (m_socket >= 0) return;
    m_socket = m_type == NETWORK_TYPE_UDP ? Net_OpenDatagram() : Net_OpenStream();
}

int qkSocket::Bind(uint16_t port) {
    if (Net_Bind(m_socket, port) == 0) return 0;
    Console_Debug().Output("Error (0x%8x): Can't bind port\n", Net_LastError());
    Console_Debug().Output("Setting SO_REUSEADDR and retrying...");
    Net_SetReuseAddress(m_socket);
    const int result = Net_Bind(m_socket, port);
    if (result != 0) Console_Debug().Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", Net_LastError());
    return result;
}

int qkSocket::Listen(int backlog) {
    const int result = Net_Listen(m_socket, backlog);
    if (result != 0) Console_Debug().Output("Error: Can't listen to socket\n");
    return result;
}

int qkSocket::Accept(NetAddress* peer) {
    const int accepted = Net_Accept(m_socket, peer);
    if (accepted < 0 && Net_LastError() != NET_EWOULDBLOCK) Network_LogSocketError(Net_LastError());
    return accepted;
}

int qkSocket::Connect(const char* host, int32_t port) {
    NetAddress address;
    if (!Network_Resolve(host, &address)) return -1;
    address.port = static_cast<uint16_t>(port);
    m_peerText = Net_AddressText(address.ip);
    m_port = port;
    if (m_socket < 0) m_socket = Net_OpenStream();
    if (m_socket < 0) return -1;
    Net_SetNoDelay(m_socket);
    if (Net_SetLinger(m_socket, true, 0) != 0) {
        Console_Debug().Output("Error (0x%08x): Could not set socket option\n", Net_LastError());
    }
    if (Net_SetNonBlocking(m_socket, true) != 0) Console_Debug().Output("ioctlsocket failed with error: %ld\n", static_cast<long>(Net_LastError()));
    if (Net_Connect(m_socket, address) != 0 && Net_LastError() != NET_EWOULDBLOCK) {
        const int32_t error = Net_LastError();
        Console_Debug().Output("Socket connect failed error:%d\n", error);
        Close();
        return -1;
    }
    if (g_network_async_connect) {
        m_connecting = true;
        m_connectStart = Network_Now();
        return 0;
    }
    if (Net_WaitWritable(m_socket, g_NetworkConnectTimeoutMs) != 1) {
        Console_Debug().Output("Socket timeout connecting\n");
        Close();
        return -1;
    }
    // Writable with an error is a refused or failed connect, not a connection.
    const int32_t pending = Net_PendingError(m_socket);
    if (pending != 0) {
        g_NetworkLastError = pending;
        Network_LogSocketError(pending);
        Close();
        return -1;
    }
    // The socket stays non-blocking: reads take what is there, and sends wait for room only a
    // bounded time (Send), so a peer that stops reading cannot hold the frame.
    return 0;
}

void qkSocket::Close() {
    Net_Close(m_socket);
    m_socket = -1;
}

int64_t qkSocket::Available() const { return m_socket >= 0 ? Net_Available(m_socket) : 0; }

int64_t qkSocket::Send(const void* data, size_t length) {
    if (m_socket < 0) return -1;
    // A slow reader gets a bounded wait for room, so a packet is never cut short silently.
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t sent = 0;
    int64_t limit = -1;  // read from the clock only once the peer makes us wait
    while (sent < length) {
        const int64_t n = Net_Send(m_socket, bytes + sent, length - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && Net_LastError() != NET_EWOULDBLOCK) return sent > 0 ? static_cast<int64_t>(sent) : -1;
        if (limit < 0) limit = Network_Now() + static_cast<int64_t>(kSocketSendWaitMs) * 1000;
        if (Network_Now() > limit || Net_WaitWritable(m_socket, 50) < 0) break;
    }
    return sent > 0 || length == 0 ? static_cast<int64_t>(sent) : -1;
}

int qkSocket::SendTo(const char* host, int32_t port, const void* data, size_t length) {
    NetAddress address;
    if (!Network_Resolve(host, &address)) return -1;
    address.port = static_cast<uint16_t>(port);
    const int64_t sent = Net_SendTo(m_socket, data, length, address);
    if (sent < 0) {
        Network_LogSocketError(Net_LastError());
        return -2;
    }
    return static_cast<size_t>(sent) == length ? 0 : -3;
}

int qkSocket::SendBroadcast(int32_t port, const void* data, size_t length) {
    if (m_broadcastSocket < 0) {
        m_broadcastSocket = Net_OpenDatagram();
        if (m_broadcastSocket < 0) return -1;
        Net_SetBroadcast(m_broadcastSocket);
    }
    NetAddress address;
    address.ip = 0xFFFFFFFFu;
    address.port = static_cast<uint16_t>(port);
    const int64_t sent = Net_SendTo(m_broadcastSocket, data, length, address);
    if (sent < 0) {
        Network_LogSocketError(Net_LastError());
        return -2;
    }
    return static_cast<size_t>(sent) == length ? 0 : -3;
}

int qkSocket::SetTimeouts(int32_t receiveMs, int32_t sendMs) {
    m_receiveTimeout = receiveMs;
    m_sendTimeout = sendMs;
    if (m_socket < 0) return 0;
    return Net_SetTimeouts(m_socket, receiveMs, sendMs);
}

int qkSocket::SetAbortiveClose() {
    if (m_socket < 0) return 0;
    if (Net_SetLinger(m_socket, true, 0) != 0) {
        Console_Debug().Output("Error (0x%08x): Could not set socket option\n", Net_LastError());
        return -1;
    }
    return 0;
}

void qkSocket::GetPeerName() {
    NetAddress peer;
    if (m_socket < 0 || !Net_PeerName(m_socket, &peer)) return;
    m_peerAddress = peer;
    m_peerText = Net_AddressText(peer.ip);
    m_peerPort = peer.port;
}

void qkSocket::ProcessConnecting() {
    if (m_connecting) {
        const int writable = m_socket >= 0 ? Net_WaitWritable(m_socket, 0) : -1;
        const int32_t pending = writable == 1 ? Net_PendingError(m_socket) : 0;
        if (writable == 1 && pending == 0) {
            m_connecting = false;
            m_connectStart = 0;
            if (m_handshakeAfterConnect) {
                m_handshakeState = NETWORK_HANDSHAKE_START;
                m_handshakeRunning = true;
            } else {
                Network_PostConnectResult(m_networkId, true, m_peerText, m_port);
            }
        } else if (writable != 0 || Network_Now() - m_connectStart > static_cast<int64_t>(g_NetworkConnectTimeoutMs) * 1000) {
            // Refused, failed or out of time.
            m_connecting = false;
            Close();
            Network_PostConnectResult(m_networkId, false, m_peerText, m_port);
        }
        return;
    }
    if (!m_handshakeRunning) return;
    const int32_t step = ProcessHandshake();
    if (step == NETWORK_HANDSHAKE_FAILED) {
        Close();
        m_handshakeRunning = false;
        Network_PostConnectResult(m_networkId, false, m_peerText, m_port);
    } else if (step == NETWORK_HANDSHAKE_DONE) {
        m_handshakeRunning = false;
        Network_PostConnectResult(m_networkId, true, m_peerText, m_port);
    }
}

int64_t qkSocket::ReadAvailable(size_t wanted) {
    size_t got = 0;
    while (got < wanted) {
        const int64_t waiting = Available();
        if (waiting <= 0) break;
        const size_t ask = std::min(static_cast<size_t>(waiting), wanted - got);
        if (m_receive.size() < got + ask) m_receive.resize(got + ask + kSocketStreamGrowth);
        const int64_t n = Net_Recv(m_socket, m_receive.data() + got, ask);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(got);
}

bool qkSocket::ReceiveTCP(qkServer* server) {
    if (m_socket < 0) return true;
    // Everything waiting, without ever waiting: the bytes are handed on before a close the
    // same reads found, so data sent just before closing still arrives.
    size_t got = 0;
    bool closed = false;
    while (got < kSocketReadPerFrame) {
        if (m_receive.size() - got < kSocketStreamGrowth) m_receive.resize(got + 2 * kSocketStreamGrowth);
        const int64_t n = Net_RecvNow(m_socket, m_receive.data() + got, m_receive.size() - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        // Nothing more for now; a socket that never connected has nothing to close.
        closed = n == 0 || (Net_LastError() != NET_EWOULDBLOCK && Net_LastError() != kSocketNotConnected);
        break;
    }
    if (got > 0 && !ReceiveStreamBytes(m_receive.data(), got, server)) return false;
    return !closed;
}

bool qkSocket::ReceiveStreamBytes(const uint8_t* data, size_t length, qkServer* server) {
    if (!IsWebSocket() || m_connectionState == NETWORK_CLIENT_UPGRADING) return NextPackets(data, length, server);
    std::vector<std::vector<uint8_t>> messages;
    const bool open = NextMessages(data, length, messages);
    for (const std::vector<uint8_t>& message : messages) {
        if (m_connectionState == NETWORK_CLIENT_CLOSED) break;
        if (!NextPackets(message.data(), message.size(), server)) return false;
    }
    return open;
}

bool qkSocket::NextPackets(const uint8_t* data, size_t length, qkServer* server) {
    std::vector<uint8_t> joined;
    if (!m_packetQueue.Empty()) {
        joined.swap(m_packetQueue.bytes);
        joined.insert(joined.end(), data, data + length);
        data = joined.data();
        length = joined.size();
    }
    // The packets first, so handling one (which may feed more bytes to this socket) never
    // disturbs the split.
    std::vector<std::pair<size_t, size_t>> packets;
    size_t offset = 0;
    while (offset < length) {
        const uint8_t* at = data + offset;
        const size_t remaining = length - offset;
        size_t size = remaining;
        if (remaining >= kNetworkPacketHeaderSize) {
            const uint32_t tag = Network_ReadWord(at);
            const uint32_t second = Network_ReadWord(at + 4);
            const uint32_t third = Network_ReadWord(at + 8);
            if (tag == kNetworkPacketTag && second == kNetworkPacketHeaderSize) {
                if (third > kNetworkMaxMessage) return false;
                size = kNetworkPacketHeaderSize + third;
            } else if (tag == kNetworkDebuggerTag && second == kNetworkDebuggerHeaderSize && third >= kNetworkPacketHeaderSize) {
                if (third > kNetworkMaxMessage) return false;
                size = third;
            }
            if (size > remaining) break;  // the rest comes with a later read
        } else if (SocketLooksLikeTagStart(at, remaining)) {
            break;
        }
        packets.emplace_back(offset, size);
        offset += size;
    }
    m_packetQueue.bytes.assign(data + offset, data + length);
    for (const auto& [start, size] : packets) {
        if (m_connectionState == NETWORK_CLIENT_CLOSED) break;
        HandlePacket(data + start, size, server);
    }
    return true;
}

void qkSocket::HandlePacket(const uint8_t* data, size_t length, qkServer* server) {
    if (server != nullptr) {
        server->HandleClientData(this, data, length);
    } else {
        PostData(data, length);
    }
}

void qkSocket::ReceiveUDP() {
    for (int32_t count = 0; count < kSocketDatagramsPerFrame; ++count) {
        const int64_t waiting = Available();
        if (waiting <= 0) {
            // An empty datagram reports nothing waiting; take it off the queue all the same.
            if (Net_WaitReadable(m_socket, 0) != 1) return;
        }
        if (static_cast<int64_t>(m_receive.size()) < waiting) m_receive.resize(m_receive.size() + kSocketDatagramGrowth);
        NetAddress from;
        const int64_t got = Net_RecvFrom(m_socket, m_receive.data(), m_receive.size(), &from);
        if (got <= 0) return;
        m_peerText = Net_AddressText(from.ip);
        m_port = from.port;
        if (!m_reliableUdp) {
            PostData(m_receive.data(), static_cast<size_t>(got));
            continue;
        }
        const uint8_t* payload = nullptr;
        size_t payloadLength = 0;
        if (Rely_Receive(this, m_receive.data(), static_cast<size_t>(got), &payload, &payloadLength)) {
            PostData(payload, payloadLength);
        }
    }
}

void qkSocket::PostData(const uint8_t* data, size_t length) {
    if (g_NetworkDebug) {
        Console_Debug().Output("RCV : ");
        Network_HexDump(data, length);
    }
    const uint8_t* payload = data;
    size_t size = length;
    if (length >= kNetworkPacketHeaderSize && Network_ReadWord(data) == kNetworkPacketTag &&
        Network_ReadWord(data + 4) == kNetworkPacketHeaderSize) {
        payload = data + kNetworkPacketHeaderSize;
        size = std::min<size_t>(Network_ReadWord(data + 8), length - kNetworkPacketHeaderSize);
    }
    const int32_t buffer = NetworkBuffer_CreateWithBytes(payload, size);
    if (buffer < 0) return;
    Network_PostDataEvent(m_networkId, buffer, static_cast<int32_t>(size), m_peerText, m_port);
}

int64_t qkSocket::SendPacket(const void* data, size_t length) {
    if (g_NetworkDebug) {
        Console_Debug().Output("WRI : ");
        Network_HexDump(static_cast<const uint8_t*>(data), length);
    }
    m_send.resize(kNetworkPacketHeaderSize + length);
    Network_WriteWord(m_send.data(), kNetworkPacketTag);
    Network_WriteWord(m_send.data() + 4, kNetworkPacketHeaderSize);
    Network_WriteWord(m_send.data() + 8, static_cast<uint32_t>(length));
    if (length > 0) std::memcpy(m_send.data() + kNetworkPacketHeaderSize, data, length);
    return Send(m_send.data(), m_send.size());
}

int qkSocket::SendToPacket(const char* host, int32_t port, const void* data, size_t length, bool withHeader) {
    const size_t header = withHeader ? kNetworkPacketHeaderSize : 0;
    m_send.resize(header + length);
    if (withHeader) {
        Network_WriteWord(m_send.data(), kNetworkPacketTag);
        Network_WriteWord(m_send.data() + 4, kNetworkPacketHeaderSize);
        Network_WriteWord(m_send.data() + 8, static_cast<uint32_t>(length));
    }
    if (length > 0) std::memcpy(m_send.data() + header, data, length);
    const int result = SendTo(host, port, m_send.data(), m_send.size());
    return result == 0 ? static_cast<int>(m_send.size()) : result;
}
