// qkSocket: the engine's wrapper of one OS socket, with what the network builtins need on top:
// background connects, the engine handshake and the WebSocket upgrade (client side), WebSocket
// framing, the split of received bytes into packets, and datagram receiving.
//
// Socket types: 0 TCP, 1 UDP, 2 Bluetooth (refused), 3 stream class of another platform
// (handled as TCP), 4 and 5 datagram class of other platforms (handled as UDP), 6 WebSocket.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layers/net/Net_Socket.h"

class qkServer;

constexpr int32_t NETWORK_TYPE_TCP = 0;
constexpr int32_t NETWORK_TYPE_UDP = 1;
constexpr int32_t NETWORK_TYPE_BLUETOOTH = 2;
constexpr int32_t NETWORK_TYPE_WEBSOCKET = 6;

// Client connection states (sockets accepted by a server).
constexpr int32_t NETWORK_CLIENT_NONE = 0;
constexpr int32_t NETWORK_CLIENT_GREETED = 1;    // greeting sent, answer awaited
constexpr int32_t NETWORK_CLIENT_CONNECTED = 2;
constexpr int32_t NETWORK_CLIENT_CLOSED = 3;
constexpr int32_t NETWORK_CLIENT_UPGRADING = 4;  // WebSocket upgrade awaited

// Handshake states of a client socket.
constexpr int32_t NETWORK_HANDSHAKE_START = 0;
constexpr int32_t NETWORK_HANDSHAKE_GREETING = 1;
constexpr int32_t NETWORK_HANDSHAKE_CONFIRMATION = 3;
constexpr int32_t NETWORK_HANDSHAKE_UPGRADE = 4;
// Results of qkSocket::ProcessHandshake.
constexpr int32_t NETWORK_HANDSHAKE_FAILED = 0;
constexpr int32_t NETWORK_HANDSHAKE_PENDING = 1;
constexpr int32_t NETWORK_HANDSHAKE_DONE = 2;

// The engine handshake: the greeting text (sent with its NUL), the client's answer and the
// server's confirmation.
extern const char kNetworkGreeting[18];
constexpr uint32_t kNetworkClientMagic1 = 0x31534C54u;
constexpr uint32_t kNetworkClientMagic2 = 0x6B6E694Cu;
constexpr uint32_t kNetworkServerMagic1 = 0x32534C54u;
constexpr uint32_t kNetworkServerMagic2 = 0x796B614Fu;

// The packet headers.
constexpr uint32_t kNetworkPacketTag = 0xDEADC0DEu;
constexpr uint32_t kNetworkPacketHeaderSize = 12;
constexpr uint32_t kNetworkDebuggerTag = 0xBE11C0DEu;
constexpr uint32_t kNetworkDebuggerHeaderSize = 44;

// No frame, message or packet longer than this is accepted: the connection is closed instead.
constexpr uint64_t kNetworkMaxMessage = 16u * 1024u * 1024u;

// Bytes of an incomplete packet or frame kept for the next read.
struct ByteQueue {
    std::vector<uint8_t> bytes;
    bool Empty() const { return bytes.empty(); }
};

class qkSocket {
public:
    explicit qkSocket(int32_t type);
    // An accepted OS socket; withBuffer gives it a 4 KB receive block.
    qkSocket(int osSocket, int32_t type, bool withBuffer);
    ~qkSocket();
    qkSocket(const qkSocket&) = delete;
    qkSocket& operator=(const qkSocket&) = delete;

    void Init(int32_t type);
    void SetReceiveBuffer(size_t size) { m_receive.resize(size); }
    bool IsStreamClass() const { return m_type == 0 || m_type == 3 || m_type == NETWORK_TYPE_WEBSOCKET; }
    bool IsWebSocket() const { return m_type == NETWORK_TYPE_WEBSOCKET; }

    // OS socket operations.
    int Open();
    void CreateHandle();
    int Bind(uint16_t port);
    int Listen(int backlog);
    int Accept(NetAddress* peer);
    int Connect(const char* host, int32_t port);
    void Close();
    int64_t Available() const;
    int64_t Send(const void* data, size_t length);
    int SendTo(const char* host, int32_t port, const void* data, size_t length);
    int SendBroadcast(int32_t port, const void* data, size_t length);
    int SetTimeouts(int32_t receiveMs, int32_t sendMs);
    int SetAbortiveClose();
    void GetPeerName();

    // Connecting and the handshakes (client side).
    int ConnectWrap(const char* host, int32_t port, bool handshakeWanted);
    void ProcessConnecting();
    int32_t ProcessHandshake();
    bool HandshakeStep1(int32_t timeoutMs, const uint8_t* received, size_t length);
    bool HandshakeStep2(int32_t timeoutMs);
    // A blocking read of size bytes (one frame of them on an upgraded WebSocket); the bytes
    // are in out, false when they did not all arrive in time.
    bool ReadSync(int32_t timeoutMs, size_t size, std::vector<uint8_t>& out);
    void SendWebSocketUpgrade(const char* host, int32_t port);
    int32_t ReadWebSocketUpgrade(int32_t timeoutMs, bool handshakeWanted);

    // Framing.
    int64_t SendWebSocketFrame(const void* data, size_t length, bool withPacketHeader, uint8_t opcode = 2);
    int64_t SendPacket(const void* data, size_t length);
    int SendToPacket(const char* host, int32_t port, const void* data, size_t length, bool withHeader);

    // Receiving. ReadAvailable appends up to wanted bytes to the receive block and gives the
    // count read (0 when none, -1 when the peer closed or failed).
    int64_t ReadAvailable(size_t wanted);
    // Reads what is waiting and hands each packet on; false when the peer has gone or the
    // connection had to be closed (a malformed or oversized frame or packet).
    bool ReceiveTCP(qkServer* server);
    void ReceiveUDP();
    // Splits raw stream bytes into messages and packets and hands each packet on; false when
    // a frame or packet is malformed or too long.
    bool ReceiveStreamBytes(const uint8_t* data, size_t length, qkServer* server);
    void PostData(const uint8_t* data, size_t length);

    int m_socket = -1;
    int m_broadcastSocket = -1;
    int32_t m_type = 0;
    NetAddress m_peerAddress;
    int32_t m_connectionState = NETWORK_CLIENT_NONE;
    bool m_debuggerLink = false;
    bool m_connecting = false;
    bool m_handshakeAfterConnect = false;
    bool m_handshakeWanted = false;
    bool m_handshakeRunning = false;
    bool m_reliableUdp = false;
    int32_t m_handshakeState = NETWORK_HANDSHAKE_START;
    int64_t m_handshakeStart = 0;
    int64_t m_connectStart = 0;
    std::vector<uint8_t> m_receive;   // raw receive area
    std::vector<uint8_t> m_send;      // headed packets and frames are built here
    ByteQueue m_packetQueue;          // incomplete headed packet
    ByteQueue m_frameQueue;           // incomplete WebSocket frame
    std::vector<uint8_t> m_message;   // fragments of a WebSocket message
    std::vector<uint8_t> m_upgradeRequest;  // a server's client: the upgrade request so far
    std::string m_upgradeKey;         // the Sec-WebSocket-Key this client sent
    int32_t m_networkId = -1;
    std::string m_peerText;
    int32_t m_port = 0;
    int32_t m_peerPort = 0;
    int32_t m_receiveTimeout = 120;
    int32_t m_sendTimeout = 120;
    qkServer* m_server = nullptr;

private:
    // WebSocket frames of the received bytes: complete messages are appended to messages;
    // false when a frame is malformed or too long, or the peer closed the connection.
    bool NextMessages(const uint8_t* data, size_t length, std::vector<std::vector<uint8_t>>& messages);
    bool NextPackets(const uint8_t* data, size_t length, qkServer* server);
    void HandlePacket(const uint8_t* data, size_t length, qkServer* server);
};

// Little-endian words of the packet headers.
inline uint32_t Network_ReadWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}
inline void Network_WriteWord(uint8_t* bytes, uint32_t word) {
    bytes[0] = static_cast<uint8_t>(word);
    bytes[1] = static_cast<uint8_t>(word >> 8);
    bytes[2] = static_cast<uint8_t>(word >> 16);
    bytes[3] = static_cast<uint8_t>(word >> 24);
}

// Resolves a host to an IPv4 address ("localhost" is 127.0.0.1); false with the look-up's
// error as the last network error.
bool Network_Resolve(const char* host, NetAddress* out);
// The dotted text of the resolved host, or "" when it cannot be resolved.
std::string Network_ResolveToText(const char* host);
// Logs the line of the error table for the last socket error (other codes log nothing).
void Network_LogSocketError(int32_t code);
// The debug dump of bytes, 16 a line.
void Network_HexDump(const uint8_t* data, size_t length);
