// The client side of connecting: the connect builtins' connect, and the engine handshake
// (greeting, answer, confirmation) run synchronously or one step per frame.
#include <cstring>

#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "Files/Support/Support_Console.h"

namespace {

// Each synchronous handshake step waits at most this long.
constexpr int32_t kHandshakeSyncTimeoutMs = 5000;
constexpr size_t kHandshakeAnswerSize = 16;
constexpr size_t kHandshakeConfirmationSize = 12;

bool HandshakeTimedOut(int64_t start) {
    return Network_Now() - start > static_cast<int64_t>(g_NetworkConnectTimeoutMs) * 1000;
}

}  // namespace

int qkSocket::ConnectWrap(const char* host, int32_t port, bool handshakeWanted) {
    const int result = Connect(host, port);
    if (result != 0) {
        Console_Debug().Output("Socket ConnectWrap failed error:%d\n", result);
        return result;
    }
    if (g_network_async_connect) {
        m_handshakeWanted = handshakeWanted;
        m_handshakeAfterConnect = true;
        Console_Debug().Output("ConnectWrap with g_network_async_connect setting handshake state to %d %d\n",
                               handshakeWanted ? 1 : 0, m_networkId);
        return 0;
    }
    int32_t upgrade = 1;
    if (IsWebSocket()) {
        SendWebSocketUpgrade(host, port);
        upgrade = ReadWebSocketUpgrade(kHandshakeSyncTimeoutMs, handshakeWanted);
        if (upgrade == 0) {
            Console_Debug().Output("Socket(%d): synchronous WebSocket handshake failed.\n", m_networkId);
            return -1;
        }
        Console_Debug().Output("Socket(%d): synchronous WebSocket handshake completed.\n", m_networkId);
    }
    if (!handshakeWanted) return 0;
    if (upgrade != 2) {
        if (!HandshakeStep1(kHandshakeSyncTimeoutMs, nullptr, 0)) {
            Console_Debug().Output("Socket(%d): synchronous handshake step 1 failed.\n", m_networkId);
            Close();
            return -1;
        }
        Console_Debug().Output("Socket(%d): synchronous handshake step 1 completed.\n", m_networkId);
    }
    if (HandshakeStep2(kHandshakeSyncTimeoutMs)) {
        Console_Debug().Output("Socket(%d): synchronous handshake step 2 completed.\n", m_networkId);
        return 0;
    }
    Console_Debug().Output("Socket(%d): synchronous handshake step 2 failed.\n", m_networkId);
    Close();
    return -1;
}

int32_t qkSocket::ProcessHandshake() {
    const int64_t now = Network_Now();
    switch (m_handshakeState) {
    case NETWORK_HANDSHAKE_START:
        m_handshakeStart = now;
        if (IsWebSocket()) {
            Console_Debug().Output("Starting WebSocket handshake for socket(%d) at t=%lld\n", m_networkId,
                                   static_cast<long long>(now));
            SendWebSocketUpgrade(m_peerText.c_str(), m_port);
            m_handshakeState = NETWORK_HANDSHAKE_UPGRADE;
        } else if (!m_handshakeWanted) {
            Console_Debug().Output("ProcessTSQHandshake shouldn't happen %d\n", m_networkId);
            return NETWORK_HANDSHAKE_DONE;
        } else {
            Console_Debug().Output("Starting TSQ handshake for socket(%d) at t=%lld\n", m_networkId,
                                   static_cast<long long>(now));
            m_handshakeState = NETWORK_HANDSHAKE_GREETING;
        }
        break;
    case NETWORK_HANDSHAKE_GREETING:
        if (Available() < static_cast<int64_t>(sizeof(kNetworkGreeting))) {
            if (HandshakeTimedOut(m_handshakeStart)) {
                Console_Debug().Output("Socket(%d): Handshake step 1 timed out (start=%lld, now=%lld).\n", m_networkId,
                                       static_cast<long long>(m_handshakeStart), static_cast<long long>(now));
                Close();
                return NETWORK_HANDSHAKE_FAILED;
            }
            break;
        }
        if (!HandshakeStep1(0, nullptr, 0)) {
            Console_Debug().Output("Socket(%d): Handshake step 1 failed (format mismatch).\n", m_networkId);
            Close();
            return NETWORK_HANDSHAKE_FAILED;
        }
        Console_Debug().Output("Socket(%d): Handshake step 1 completed.\n", m_networkId);
        m_handshakeStart = now;
        m_handshakeState = NETWORK_HANDSHAKE_CONFIRMATION;
        break;
    case NETWORK_HANDSHAKE_CONFIRMATION: {
        const int64_t waiting = Available();
        Console_Debug().Output("Socket(%d): Waiting for handshake step 2 (have %d, need %d)\n", m_networkId,
                               static_cast<int>(waiting), static_cast<int>(kHandshakeConfirmationSize));
        if (waiting < static_cast<int64_t>(kHandshakeConfirmationSize)) {
            if (HandshakeTimedOut(m_handshakeStart)) {
                Console_Debug().Output("Socket(%d): Handshake step 2 timed out (start=%lld, now=%lld).\n", m_networkId,
                                       static_cast<long long>(m_handshakeStart), static_cast<long long>(now));
                Close();
                return NETWORK_HANDSHAKE_FAILED;
            }
            break;
        }
        if (!HandshakeStep2(0)) {
            Console_Debug().Output("Socket(%d): Handshake step 2 failed (format mismatch).\n", m_networkId);
            Close();
            return NETWORK_HANDSHAKE_FAILED;
        }
        Console_Debug().Output("Socket(%d): Handshake completed.\n", m_networkId);
        return NETWORK_HANDSHAKE_DONE;
    }
    case NETWORK_HANDSHAKE_UPGRADE: {
        const int64_t waiting = Available();
        Console_Debug().Output("Socket(%d): Waiting for websocket handshake (have %d, need %d)\n", m_networkId,
                               static_cast<int>(waiting), 13);
        if (waiting < 13) {
            if (HandshakeTimedOut(m_handshakeStart)) {
                Console_Debug().Output("Socket(%d): WebSocket handshake expired (start=%lld, now=%lld).\n", m_networkId,
                                       static_cast<long long>(m_handshakeStart), static_cast<long long>(now));
                Close();
                return NETWORK_HANDSHAKE_FAILED;
            }
            break;
        }
        const int32_t upgrade = ReadWebSocketUpgrade(0, m_handshakeWanted);
        if (upgrade == 0) return NETWORK_HANDSHAKE_FAILED;
        Console_Debug().Output("Socket(%d): WebSocket handshake completed.\n", m_networkId);
        if (!m_handshakeWanted) return NETWORK_HANDSHAKE_DONE;
        m_handshakeStart = now;
        if (upgrade == 2) {
            Console_Debug().Output("Socket(%d): Handshake step 1 completed (was after WS handshake).\n", m_networkId);
            m_handshakeState = NETWORK_HANDSHAKE_CONFIRMATION;
        } else {
            m_handshakeState = NETWORK_HANDSHAKE_GREETING;
        }
        break;
    }
    default:
        return NETWORK_HANDSHAKE_FAILED;
    }
    Console_Debug().Output("ProcessTSQHandshake returning TSQ_HANDSHAKE_PENDING %d\n", m_networkId);
    return NETWORK_HANDSHAKE_PENDING;
}

bool qkSocket::HandshakeStep1(int32_t timeoutMs, const uint8_t* received, size_t length) {
    std::vector<uint8_t> read;
    if (received == nullptr) {
        ReadSync(timeoutMs, sizeof(kNetworkGreeting), read);
        received = read.data();
        length = read.size();
    }
    if (length == sizeof(kNetworkGreeting) && std::strncmp(reinterpret_cast<const char*>(received), kNetworkGreeting,
                                                           sizeof(kNetworkGreeting)) == 0) {
        uint8_t answer[kHandshakeAnswerSize];
        Network_WriteWord(answer, kNetworkClientMagic1);
        Network_WriteWord(answer + 4, kNetworkClientMagic2);
        Network_WriteWord(answer + 8, kHandshakeAnswerSize);
        Network_WriteWord(answer + 12, 0);
        if (IsWebSocket()) {
            SendWebSocketFrame(answer, sizeof(answer), false);
        } else {
            Send(answer, sizeof(answer));
        }
        return true;
    }
    if (length == 0) {
        Console_Debug().Output("Process Handshake failed size %d expected %d returned NULL buffer\n", 0,
                               static_cast<int>(sizeof(kNetworkGreeting)));
    } else {
        const std::string text(reinterpret_cast<const char*>(received), strnlen(reinterpret_cast<const char*>(received), length));
        Console_Debug().Output("Process Handshake failed size %d expected %d returned %s\n", static_cast<int>(length),
                               static_cast<int>(sizeof(kNetworkGreeting)), text.c_str());
    }
    return false;
}

bool qkSocket::HandshakeStep2(int32_t timeoutMs) {
    std::vector<uint8_t> read;
    ReadSync(timeoutMs, kHandshakeConfirmationSize, read);
    uint32_t words[3] = {0, 0, 0};
    for (size_t i = 0; i < 3 && (i + 1) * 4 <= read.size(); ++i) words[i] = Network_ReadWord(read.data() + i * 4);
    if (read.size() == kHandshakeConfirmationSize && words[0] == kNetworkServerMagic1 && words[1] == kNetworkServerMagic2 &&
        words[2] == kHandshakeConfirmationSize) {
        Console_Debug().Output("ProcessTSQHandshakeData2 returning true %d\n", m_networkId);
        return true;
    }
    Console_Debug().Output("ProcessTSQHandshakeData2 failed size %d expected %d SIG1 %d SIG2 %d Size %d\n",
                           static_cast<int>(read.size()), static_cast<int>(kHandshakeConfirmationSize),
                           static_cast<int>(words[0]), static_cast<int>(words[1]), static_cast<int>(words[2]));
    return false;
}

bool qkSocket::ReadSync(int32_t timeoutMs, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    if (m_socket < 0) return false;
    // On an upgraded WebSocket the bytes come as one unmasked server frame.
    const bool framed = IsWebSocket() && m_handshakeState != NETWORK_HANDSHAKE_UPGRADE;
    const size_t wanted = framed ? size + (size <= 125 ? 2 : 4) : size;
    std::vector<uint8_t> bytes;
    const int64_t limit = Network_Now() + static_cast<int64_t>(timeoutMs) * 1000;
    for (;;) {
        const int64_t got = ReadAvailable(wanted - bytes.size());
        if (got > 0) bytes.insert(bytes.end(), m_receive.begin(), m_receive.begin() + got);
        if (bytes.size() >= wanted) break;
        if (timeoutMs <= 0) break;
        if (Network_Now() > limit) {
            Console_Debug().Output("Socket(%d): Synchronous read timed out.\n", m_networkId);
            break;
        }
        Network_ProcessServers();
        Net_WaitReadable(m_socket, 1);
    }
    if (!framed) {
        out = std::move(bytes);
        return out.size() == size;
    }
    std::vector<std::vector<uint8_t>> messages;
    if (!NextMessages(bytes.data(), bytes.size(), messages) || messages.empty()) return false;
    out = std::move(messages[0]);
    return out.size() == size;
}
