// WebSocket sockets and servers: an engine pair with the engine handshake, the client's frames
// as a plain server sees them, and a plain client upgrading, fragmenting, pinging and
// misbehaving against an engine server.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Files/Support/Support_Base64.h"
#include "Files/Support/Support_Digest.h"
#include "Network_TestSupport.h"

namespace {

using nettest::Event;
using nettest::Headed;
using nettest::Peer;

std::string WsTestAccept(const std::string& key) {
    SHA1Context context;
    SHA1_Init(&context);
    const std::string joined = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    SHA1_Update(&context, reinterpret_cast<const uint8_t*>(joined.data()), joined.size());
    SHA1_Final(&context);
    uint8_t digest[20];
    SHA1_DigestBytes(context, digest);
    char text[32];
    Base64_Encode(digest, 20, text);
    return text;
}

// A client frame: masked with a fixed key.
std::string WsTestFrame(uint8_t opcode, bool final, const std::string& payload) {
    std::string frame;
    frame.push_back(static_cast<char>((final ? 0x80 : 0) | opcode));
    frame.push_back(static_cast<char>(0x80 | payload.size()));  // short payloads only
    const char key[4] = {0x11, 0x22, 0x33, 0x44};
    frame.append(key, 4);
    for (size_t i = 0; i < payload.size(); ++i) frame.push_back(static_cast<char>(payload[i] ^ key[i % 4]));
    return frame;
}

const char kWsTestRequest[] =
    "GET / HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

class NetworkWebSocket : public nettest::World {};

TEST_F(NetworkWebSocket, AnEnginePairUpgradesHandshakesAndCarriesPacketsOfEverySize) {
    const int port = nettest::FreePort();
    const double server = Call("network_create_server", {6, static_cast<double>(port), 4});
    ASSERT_GE(server, 0);
    const double client = Call("network_create_socket", {6});
    ASSERT_EQ(Connect("network_connect", static_cast<int>(client), "127.0.0.1", port), 0);
    ASSERT_TRUE(WaitEvents(1));
    EXPECT_EQ(m_events[0].type, 1);
    const int accepted = m_events[0].socket;

    const std::string big(70000, 'z');
    EXPECT_EQ(Call("network_send_packet", {client, static_cast<double>(Buffer("small")), 5}) > 0, true);
    EXPECT_EQ(Call("network_send_packet", {client, static_cast<double>(Buffer(big)), 70000}) > 70000, true);
    ASSERT_TRUE(WaitEvents(3));
    EXPECT_EQ(m_events[1].payload, "small");
    EXPECT_EQ(m_events[1].id, accepted);
    EXPECT_EQ(m_events[2].payload, big);
    Call("network_send_packet", {static_cast<double>(accepted), static_cast<double>(Buffer("reply")), 5});
    ASSERT_TRUE(WaitEvents(4));
    EXPECT_EQ(m_events[3].id, client);
    EXPECT_EQ(m_events[3].payload, "reply");
}

TEST_F(NetworkWebSocket, ClientFramesAreMaskedInTheirLengthFormAndAWrongAcceptFailsTheUpgrade) {
    struct FakeServer {
        int listener = -1;
        int port = 0;
        int connection = -1;
    } fake;
    fake.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fake.listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fake.listener, reinterpret_cast<sockaddr*>(&address), &length);
    fake.port = ntohs(address.sin_port);
    ::listen(fake.listener, 4);
    auto answerUpgrade = [&](bool honest) {
        fake.connection = ::accept(fake.listener, nullptr, nullptr);
        std::string request;
        char block[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fake.connection, block, sizeof(block), 0);
            if (n <= 0) return;
            request.append(block, static_cast<size_t>(n));
        }
        const size_t at = request.find("Sec-WebSocket-Key: ") + 19;
        const std::string key = request.substr(at, request.find("\r\n", at) - at);
        const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                   "Sec-WebSocket-Accept: " + (honest ? WsTestAccept(key) : std::string("AAAA")) + "\r\n\r\n";
        ::send(fake.connection, answer.data(), answer.size(), MSG_NOSIGNAL);
    };

    const double liar = Call("network_create_socket", {6});
    std::thread lying(answerUpgrade, false);
    EXPECT_LT(Connect("network_connect_raw", static_cast<int>(liar), "127.0.0.1", fake.port), 0);
    lying.join();
    ::close(fake.connection);

    const double client = Call("network_create_socket", {6});
    std::thread honest(answerUpgrade, true);
    ASSERT_EQ(Connect("network_connect_raw", static_cast<int>(client), "127.0.0.1", fake.port), 0);
    honest.join();
    struct Case {
        size_t size;
        size_t headerBytes;  // before the masking key
        uint8_t lengthByte;
    };
    for (const Case& c : {Case{125, 2, 125}, Case{126, 4, 126}, Case{65536, 10, 127}}) {
        ASSERT_EQ(Call("network_send_raw", {client, static_cast<double>(Buffer(std::string(c.size, 'q'))),
                                            static_cast<double>(c.size)}),
                  static_cast<double>(c.headerBytes + 4 + c.size));
        std::string frame;
        char block[65536];
        while (frame.size() < c.headerBytes + 4 + c.size) {
            const ssize_t n = ::recv(fake.connection, block, sizeof(block), 0);
            ASSERT_GT(n, 0);
            frame.append(block, static_cast<size_t>(n));
        }
        EXPECT_EQ(static_cast<uint8_t>(frame[0]), 0x82) << c.size;
        EXPECT_EQ(static_cast<uint8_t>(frame[1]), 0x80 | c.lengthByte) << c.size;
        // Unmasked with its key, the payload is the bytes sent.
        const std::string key = frame.substr(c.headerBytes, 4);
        bool intact = true;
        for (size_t i = 0; i < c.size; ++i) intact &= (frame[c.headerBytes + 4 + i] ^ key[i % 4]) == 'q';
        EXPECT_TRUE(intact) << c.size;
    }
    ::close(fake.connection);
    ::close(fake.listener);
}

TEST_F(NetworkWebSocket, AServerJoinsFragmentsAnswersPingsAndDropsBadFrames) {
    const int port = nettest::FreePort();
    ASSERT_GE(Call("network_create_server_raw", {6, static_cast<double>(port), 4}), 0);
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    // The request comes in pieces, the way a slow client sends it.
    const std::string request = kWsTestRequest;
    peer.Send(request.substr(0, 20));
    PumpFrames(3);
    peer.Send(request.substr(20));
    ASSERT_TRUE(WaitEvents(1));
    EXPECT_EQ(m_events[0].type, 1);
    const std::string answer = peer.Receive(129, 2000);
    EXPECT_NE(answer.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos) << answer;

    peer.Send(WsTestFrame(2, false, "one ") + WsTestFrame(0, false, "two ") + WsTestFrame(9, true, "are you there"));
    PumpFrames(3);
    peer.Send(WsTestFrame(0, true, "three"));
    ASSERT_TRUE(WaitEvents(2));
    PumpFrames(3);
    ASSERT_EQ(OfType(3).size(), 1u);
    EXPECT_EQ(OfType(3)[0].payload, "one two three");
    const std::string pong = peer.Receive(15);
    ASSERT_EQ(pong.size(), 15u);
    EXPECT_EQ(static_cast<uint8_t>(pong[0]), 0x8A);  // final pong, unmasked from a server
    EXPECT_EQ(pong.substr(2), "are you there");
}

TEST_F(NetworkWebSocket, BadFramesCloseTheConnectionWithADisconnectEvent) {
    std::string huge = "\x82\xFF";  // masked, 64-bit length far beyond any message
    huge += std::string("\x00\x00\x01\x00\x00\x00\x00\x00", 8) + "keys";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"an unknown opcode", WsTestFrame(5, true, "?")},
        {"a length beyond the limit", huge},
        {"a close frame", WsTestFrame(8, true, std::string("\x03\xE8", 2))},
    };
    const int port = nettest::FreePort();
    ASSERT_GE(Call("network_create_server_raw", {6, static_cast<double>(port), 4}), 0);
    for (const Case& c : cases) {
        m_events.clear();
        Peer peer;
        ASSERT_TRUE(peer.Connect(port));
        peer.Send(kWsTestRequest);
        ASSERT_TRUE(WaitEvents(1)) << c.name;
        peer.Receive(129);
        peer.Send(c.bytes);
        ASSERT_TRUE(PumpUntil([&] { return !OfType(2).empty(); })) << c.name;
        EXPECT_TRUE(OfType(3).empty()) << c.name;
        EXPECT_TRUE(peer.ClosedByEngine()) << c.name;
    }
}

TEST_F(NetworkWebSocket, ABackgroundConnectUpgradesAndHandshakesOneStepPerFrame) {
    const int port = nettest::FreePort();
    ASSERT_GE(Call("network_create_server", {6, static_cast<double>(port), 4}), 0);
    Call("network_set_config", {1, 1});
    const double client = Call("network_create_socket", {6});
    EXPECT_EQ(Connect("network_connect_async", static_cast<int>(client), "127.0.0.1", port), client);
    ASSERT_TRUE(PumpUntil([&] { return !OfType(4).empty() && !OfType(1).empty(); }));
    PumpFrames(3);
    ASSERT_EQ(OfType(4).size(), 1u);
    EXPECT_EQ(OfType(4)[0].succeeded, 1);
    Call("network_send_packet", {client, static_cast<double>(Buffer("after")), 5});
    ASSERT_TRUE(PumpUntil([&] { return !OfType(3).empty(); }));
    EXPECT_EQ(OfType(3)[0].payload, "after");
}

TEST_F(NetworkWebSocket, UpgradeRequestsWithoutTheirHeadersAreDroppedWithoutEvents) {
    struct Case {
        const char* name;
        std::string request;
    };
    const Case cases[] = {
        {"a header name in another case",
         "GET / HTTP/1.1\r\nupgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: a2V5\r\n\r\n"},
        {"no key", "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n"},
        {"not a request", "PUT / HTTP/1.1\r\n\r\n"},
        {"garbage", std::string("\x01\x02\x03\x04\x05", 5)},
    };
    const int port = nettest::FreePort();
    ASSERT_GE(Call("network_create_server", {6, static_cast<double>(port), 4}), 0);
    for (const Case& c : cases) {
        Peer peer;
        ASSERT_TRUE(peer.Connect(port));
        peer.Send(c.request);
        PumpFrames(5);
        EXPECT_TRUE(peer.ClosedByEngine()) << c.name;
    }
    PumpFrames(3);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(NetworkWebSocket, AClientThatNeverFinishesItsUpgradeIsDroppedAfterTheConnectTimeout) {
    Call("network_set_config", {0, 50});
    const int port = nettest::FreePort();
    ASSERT_GE(Call("network_create_server", {6, static_cast<double>(port), 4}), 0);
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    peer.Send("GET / HTTP/1.1\r\n");
    ASSERT_TRUE(PumpUntil([&] { return peer.ClosedByEngine(0); }));
    // It was upgrading: its going is announced.
    ASSERT_TRUE(WaitEvents(1));
    EXPECT_EQ(m_events[0].type, 2);
}

}  // namespace
