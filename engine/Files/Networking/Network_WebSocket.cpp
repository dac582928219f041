// WebSocket (RFC 6455) on stream sockets of type 6: frames, the client's upgrade request and
// its answer, and the server's side of the upgrade.
#include <cstring>
#include <random>
#include <string>

#include "Files/Networking/Network_Server.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "Files/Support/Support_Base64.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Digest.h"

namespace {

constexpr char kWebSocketGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// An upgrade request or answer longer than this is refused.
constexpr size_t kWebSocketMaxUpgrade = 8192;
constexpr uint8_t kWebSocketOpClose = 8;
constexpr uint8_t kWebSocketOpPing = 9;
constexpr uint8_t kWebSocketOpPong = 10;

// Unpredictable bytes for masking keys and upgrade keys.
void WebSocketRandomBytes(uint8_t* bytes, size_t count) {
    thread_local std::random_device source;
    for (size_t i = 0; i < count; i += 4) {
        const uint32_t word = source();
        for (size_t j = 0; j < 4 && i + j < count; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
}

std::string WebSocketBase64(const uint8_t* bytes, int32_t count) {
    std::string text(static_cast<size_t>(4 * ((count + 2) / 3) + 1), '\0');
    Base64_Encode(bytes, count, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The Sec-WebSocket-Accept value of a key.
std::string WebSocketAcceptOf(const std::string& key) {
    SHA1Context context;
    SHA1_Init(&context);
    const std::string joined = key + kWebSocketGuid;
    SHA1_Update(&context, reinterpret_cast<const uint8_t*>(joined.data()), joined.size());
    SHA1_Final(&context);
    uint8_t digest[20];
    SHA1_DigestBytes(context, digest);
    return WebSocketBase64(digest, 20);
}

// The value of a header line of an HTTP head (exact, case-sensitive name); false when absent.
bool WebSocketHeader(const std::string& head, const char* name, std::string* value) {
    size_t start = 0;
    while (start < head.size()) {
        size_t end = head.find_first_of("\r\n", start);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && line.compare(0, colon, name) == 0 && colon == std::strlen(name)) {
            *value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
            return true;
        }
        start = end + 1;
    }
    return false;
}

void WebSocketLogRequest(int32_t id, const char* reason, const uint8_t* request, size_t length) {
    Console_Debug().Output("Socket(%d): WS handshake failed (%s).\n", id, reason);
    std::string bytes = "Request data:";
    char piece[8];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(piece, sizeof(piece), request[i] < ' ' ? " %02x" : " %c", request[i]);
        bytes += piece;
    }
    Console_Debug().Output("%s\n", bytes.c_str());
}

}  // namespace

int64_t qkSocket::SendWebSocketFrame(const void* data, size_t length, bool withPacketHeader, uint8_t opcode) {
    if (g_NetworkDebug) {
        Console_Debug().Output("WRI : ");
        Network_HexDump(static_cast<const uint8_t*>(data), length);
    }
    const size_t payload = length + (withPacketHeader ? kNetworkPacketHeaderSize : 0);
    const bool masked = m_server == nullptr;
    m_send.clear();
    m_send.push_back(static_cast<uint8_t>(0x80 | opcode));
    const uint8_t maskBit = masked ? 0x80 : 0x00;
    if (payload < 126) {
        m_send.push_back(static_cast<uint8_t>(maskBit | payload));
    } else if (payload < 65536) {
        m_send.push_back(static_cast<uint8_t>(maskBit | 126));
        m_send.push_back(static_cast<uint8_t>(payload >> 8));
        m_send.push_back(static_cast<uint8_t>(payload));
    } else {
        m_send.push_back(static_cast<uint8_t>(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8) m_send.push_back(static_cast<uint8_t>(static_cast<uint64_t>(payload) >> shift));
    }
    uint8_t key[4] = {};
    if (masked) {
        WebSocketRandomBytes(key, 4);
        m_send.insert(m_send.end(), key, key + 4);
    }
    const size_t start = m_send.size();
    m_send.resize(start + payload);
    uint8_t* out = m_send.data() + start;
    if (withPacketHeader) {
        Network_WriteWord(out, kNetworkPacketTag);
        Network_WriteWord(out + 4, kNetworkPacketHeaderSize);
        Network_WriteWord(out + 8, static_cast<uint32_t>(length));
        out += kNetworkPacketHeaderSize;
    }
    if (length > 0) std::memcpy(out, data, length);
    if (masked) {
        for (size_t i = 0; i < payload; ++i) m_send[start + i] ^= key[i % 4];
    }
    return Send(m_send.data(), m_send.size());
}

bool qkSocket::NextMessages(const uint8_t* data, size_t length, std::vector<std::vector<uint8_t>>& messages) {
    std::vector<uint8_t>& queue = m_frameQueue.bytes;
    queue.insert(queue.end(), data, data + length);
    size_t offset = 0;
    bool open = true;
    while (open && queue.size() - offset >= 2) {
        uint8_t* frame = queue.data() + offset;
        const size_t remaining = queue.size() - offset;
        const bool final = (frame[0] & 0x80) != 0;
        const uint8_t opcode = frame[0] & 0x0F;
        const bool masked = (frame[1] & 0x80) != 0;
        const uint8_t shortLength = frame[1] & 0x7F;
        size_t header = shortLength == 126 ? 4 : (shortLength == 127 ? 10 : 2);
        if (remaining < header + (masked ? 4 : 0)) break;
        uint64_t payload = shortLength;
        if (shortLength == 126) payload = (static_cast<uint64_t>(frame[2]) << 8) | frame[3];
        if (shortLength == 127) {
            payload = 0;
            for (int i = 0; i < 8; ++i) payload = (payload << 8) | frame[2 + i];
        }
        if (payload > kNetworkMaxMessage) {
            Console_Debug().Output("Socket(%d): WebSocket frame of %llu bytes is too long, closing.\n", m_networkId,
                                   static_cast<unsigned long long>(payload));
            open = false;
            break;
        }
        const uint8_t* key = frame + header;
        if (masked) header += 4;
        if (remaining < header + payload) break;  // the rest comes with a later read
        uint8_t* body = frame + header;
        if (masked) {
            for (size_t i = 0; i < payload; ++i) body[i] ^= key[i % 4];
        }
        offset += header + static_cast<size_t>(payload);
        if (opcode <= 2) {
            if (final && opcode != 0) {
                messages.emplace_back(body, body + payload);
                continue;
            }
            if (opcode != 0) m_message.clear();
            if (m_message.size() + payload > kNetworkMaxMessage) {
                open = false;
                break;
            }
            m_message.insert(m_message.end(), body, body + payload);
            if (final) {
                messages.push_back(std::move(m_message));
                m_message.clear();
            }
        } else if (opcode == kWebSocketOpClose) {
            if (payload >= 2) {
                Console_Debug().Output("Socket(%d): Connection closed, error code %d.\n", m_networkId, (body[0] << 8) | body[1]);
            } else {
                Console_Debug().Output("Socket(%d): Connection closed, no error.\n", m_networkId);
            }
            open = false;
        } else if (opcode == kWebSocketOpPing) {
            const std::vector<uint8_t> echo(body, body + payload);
            SendWebSocketFrame(echo.data(), echo.size(), false, kWebSocketOpPong);
        } else if (opcode != kWebSocketOpPong) {
            Console_Debug().Output("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n", m_networkId,
                                   opcode, frame[0], static_cast<int>(remaining));
            open = false;
        }
    }
    if (!open) {
        queue.clear();
        return false;
    }
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

void qkSocket::SendWebSocketUpgrade(const char* host, int32_t port) {
    uint8_t key[16];
    WebSocketRandomBytes(key, sizeof(key));
    m_upgradeKey = WebSocketBase64(key, 16);
    const std::string request = std::string("GET / HTTP/1.1\r\nHost: ") + host + ":" + std::to_string(port) +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + m_upgradeKey +
                                "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    Send(request.data(), request.size());
}

int32_t qkSocket::ReadWebSocketUpgrade(int32_t timeoutMs, bool handshakeWanted) {
    const int32_t previousState = m_handshakeState;
    m_handshakeState = NETWORK_HANDSHAKE_UPGRADE;
    // The answer's head, read up to its blank line (never past it, so frames that follow stay
    // for the frame reader) within the time limit.
    std::string head;
    const int64_t limit = Network_Now() + static_cast<int64_t>(timeoutMs) * 1000;
    for (;;) {
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < kWebSocketMaxUpgrade && Available() > 0) {
            uint8_t byte = 0;
            if (Net_Recv(m_socket, &byte, 1) != 1) break;
            head.push_back(static_cast<char>(byte));
        }
        if (head.find("\r\n\r\n") != std::string::npos || head.size() >= kWebSocketMaxUpgrade) break;
        if (timeoutMs <= 0 || Network_Now() > limit) break;
        Network_ProcessServers();
        Net_WaitReadable(m_socket, 1);
    }
    m_handshakeState = previousState;
    std::string accept;
    const bool upgraded = head.size() > 11 && head.compare(0, 12, "HTTP/1.1 101") == 0 &&
                          head.find("\r\n\r\n") != std::string::npos;
    // An answer that does not prove it read our key is not an upgrade.
    if (!upgraded || !WebSocketHeader(head, "Sec-WebSocket-Accept", &accept) || accept != WebSocketAcceptOf(m_upgradeKey)) {
        Close();
        return 0;
    }
    const int64_t waiting = Available();
    if (waiting <= 0) return 1;
    const int64_t got = ReadAvailable(static_cast<size_t>(waiting));
    std::vector<std::vector<uint8_t>> messages;
    if (got > 0 && !NextMessages(m_receive.data(), static_cast<size_t>(got), messages)) {
        Close();
        return 0;
    }
    int32_t result = 1;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (handshakeWanted && i == 0) {
            if (HandshakeStep1(0, messages[0].data(), messages[0].size())) result = 2;
            continue;
        }
        PostData(messages[i].data(), messages[i].size());
    }
    return result;
}

bool qkServer::AcceptWebSocket(qkSocket* client, const uint8_t* request, size_t length) {
    const int32_t id = client->m_networkId;
    if (length < 4 || std::memcmp(request, "GET", 3) != 0) {
        WebSocketLogRequest(id, "first packet isn't a HTTP request", request, length);
        return false;
    }
    const std::string head(reinterpret_cast<const char*>(request), length);
    std::string upgrade, connection, key;
    const bool hasUpgrade = WebSocketHeader(head, "Upgrade", &upgrade);
    const bool hasConnection = WebSocketHeader(head, "Connection", &connection);
    const bool hasKey = WebSocketHeader(head, "Sec-WebSocket-Key", &key);
    const char* reason = nullptr;
    if (hasUpgrade && upgrade.compare(0, 9, "websocket") != 0) {
        reason = "'Upgrade' is not 'websocket'";
    } else if (hasConnection && connection.find("Upgrade") == std::string::npos) {
        reason = "'Connection' does not contain 'Upgrade'";
    } else if (!hasKey) {
        reason = "'Sec-WebSocket-Key' was not sent";
    } else if (!hasConnection) {
        reason = "'Connection' was not sent";
    } else if (!hasUpgrade) {
        reason = "'Upgrade' was not sent";
    }
    if (reason != nullptr) {
        Console_Debug().Output("Socket(%d): WS handshake failed (%s).\n", id, reason);
        return false;
    }
    const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                               "Sec-WebSocket-Accept: " + WebSocketAcceptOf(key) + "\r\n\r\n";
    client->Send(answer.data(), answer.size());
    Console_Debug().Output("Socket(%d): WebSocket handshake completed, switching to WS protocol.\n", id);
    if (m_raw) {
        client->m_connectionState = NETWORK_CLIENT_CONNECTED;
        Network_PostConnectEvent(m_networkId, id, client->m_port, client->m_peerPort, client->m_peerText, true);
    } else {
        client->m_connectionState = NETWORK_CLIENT_GREETED;
        client->SendWebSocketFrame(kNetworkGreeting, sizeof(kNetworkGreeting), false);
    }
    return true;
}
