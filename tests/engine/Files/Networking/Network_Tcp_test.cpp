// TCP sockets and servers through the builtins: the engine handshake, packets in both
// directions, how received bytes split into packets, refusals, failed logins, disconnects,
// background connects and the builtins' errors.
#include <gtest/gtest.h>

#include "Network_TestSupport.h"

namespace {

using nettest::Event;
using nettest::Headed;
using nettest::Peer;
using nettest::Words;

class NetworkTcp : public nettest::World {};

TEST_F(NetworkTcp, AHandshakenPairExchangesPacketsAndDestroyingTheServerFreesItsClients) {
    const int port = nettest::FreePort();
    const double server = Call("network_create_server", {0, static_cast<double>(port), 4});
    ASSERT_GE(server, 0);
    const double client = Call("network_create_socket", {0});
    ASSERT_GE(client, 0);
    // The synchronous handshake serves the server while it waits.
    ASSERT_EQ(Connect("network_connect", static_cast<int>(client), "localhost", port), 0);
    ASSERT_TRUE(WaitEvents(1));
    const Event connected = m_events[0];
    EXPECT_EQ(connected.type, 1);
    EXPECT_EQ(connected.id, server);
    EXPECT_EQ(connected.port, port);
    EXPECT_EQ(connected.ip, "127.0.0.1");
    EXPECT_GT(connected.otherPort, 0);

    EXPECT_EQ(Call("network_send_packet", {client, static_cast<double>(Buffer("0123456789")), 10}), 22);
    // A size beyond the buffer sends the buffer; a negative size sends nothing.
    EXPECT_EQ(Call("network_send_packet", {client, static_cast<double>(Buffer("ab")), 50}), 14);
    EXPECT_EQ(Call("network_send_packet", {client, static_cast<double>(Buffer("ab")), -1}), -1);
    ASSERT_TRUE(WaitEvents(3));
    EXPECT_EQ(m_events[1].type, 3);
    EXPECT_EQ(m_events[1].id, connected.socket);
    EXPECT_EQ(m_events[1].size, 10);
    EXPECT_EQ(m_events[1].payload, "0123456789");
    EXPECT_EQ(m_events[1].port, port);
    EXPECT_EQ(m_events[2].payload, "ab");

    EXPECT_EQ(Call("network_send_packet", {static_cast<double>(connected.socket), static_cast<double>(Buffer("back")), 4}), 16);
    ASSERT_TRUE(WaitEvents(4));
    EXPECT_EQ(m_events[3].id, client);
    EXPECT_EQ(m_events[3].payload, "back");

    Call("network_destroy", {server});
    EXPECT_EQ(Network_EntryInUse(connected.socket), nullptr);
    EXPECT_EQ(Network_EntryInUse(static_cast<int>(server)), nullptr);
    // The standalone client hears once that its peer went away.
    ASSERT_TRUE(WaitEvents(5));
    EXPECT_EQ(m_events[4].type, 2);
    EXPECT_EQ(m_events[4].id, client);
    EXPECT_EQ(m_events[4].socket, client);
    PumpFrames(5);
    EXPECT_EQ(m_events.size(), 5u);
}

TEST_F(NetworkTcp, ReceivedBytesSplitIntoPacketsWhateverTheReadsLookLike) {
    struct Case {
        const char* name;
        std::vector<std::string> sends;
        std::vector<std::string> payloads;
    };
    const std::string headedA = Headed("first"), headedB = Headed("second!");
    const Case cases[] = {
        {"two packets in one read", {headedA + headedB}, {"first", "second!"}},
        {"a packet split inside its header", {headedA.substr(0, 5), headedA.substr(5)}, {"first"}},
        {"a packet split inside its payload", {headedA.substr(0, 14), headedA.substr(14)}, {"first"}},
        {"raw bytes are one packet per read", {"hello"}, {"hello"}},
        {"a header whose size word is not 12 is raw", {Words({0xDEADC0DEu, 7, 3}) + "xyz"},
         {Words({0xDEADC0DEu, 7, 3}) + "xyz"}},
    };
    const int port = nettest::FreePort();
    const double server = Call("network_create_server_raw", {0, static_cast<double>(port), 8});
    ASSERT_GE(server, 0);
    for (const Case& c : cases) {
        m_events.clear();
        Peer peer;
        ASSERT_TRUE(peer.Connect(port));
        ASSERT_TRUE(WaitEvents(1)) << c.name;  // a raw server announces the client at once
        EXPECT_EQ(m_events[0].type, 1);
        for (const std::string& bytes : c.sends) {
            peer.Send(bytes);
            PumpFrames(3);
        }
        ASSERT_TRUE(WaitEvents(1 + c.payloads.size())) << c.name;
        PumpFrames(3);
        std::vector<std::string> payloads;
        for (const Event& event : OfType(3)) payloads.push_back(event.payload);
        EXPECT_EQ(payloads, c.payloads) << c.name;
        peer.Close();
        ASSERT_TRUE(PumpUntil([&] { return !OfType(2).empty(); })) << c.name;
    }
}

TEST_F(NetworkTcp, HostilePeersAreDisconnectedCleanly) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a packet longer than any allowed", Words({0xDEADC0DEu, 12, 0x7FFFFFFFu})},
        {"a debugger packet longer than any allowed", Words({0xBE11C0DEu, 44, 0xFFFFFFF0u})},
    };
    const int port = nettest::FreePort();
    ASSERT_GE(Call("network_create_server_raw", {0, static_cast<double>(port), 8}), 0);
    for (const Case& c : cases) {
        m_events.clear();
        Peer peer;
        ASSERT_TRUE(peer.Connect(port));
        ASSERT_TRUE(WaitEvents(1));
        peer.Send(c.bytes);
        ASSERT_TRUE(PumpUntil([&] { return !OfType(2).empty(); })) << c.name;
        EXPECT_TRUE(OfType(3).empty()) << c.name;
        EXPECT_TRUE(peer.ClosedByEngine()) << c.name;
    }
}

TEST_F(NetworkTcp, AFullServerRefusesAndAWrongAnswerIsDroppedWithoutEvents) {
    const int port = nettest::FreePort();
    ASSERT_GE(Call("network_create_server", {0, static_cast<double>(port), 1}), 0);
    Peer first, second;
    ASSERT_TRUE(first.Connect(port));
    PumpFrames(5);
    EXPECT_EQ(first.Receive(18), std::string("TS:Dadiva-Connect", 18));
    ASSERT_TRUE(second.Connect(port));
    PumpFrames(5);
    EXPECT_EQ(second.Receive(6), "TS:BYE");
    EXPECT_TRUE(second.ClosedByEngine());

    // The first client answers wrongly: no event, and it is dropped.
    first.Send(Words({1, 2, 16, 0}));
    PumpFrames(5);
    EXPECT_TRUE(first.ClosedByEngine());
    PumpFrames(3);
    EXPECT_TRUE(m_events.empty());

    // Its place is free again; a right answer connects.
    Peer third;
    ASSERT_TRUE(third.Connect(port));
    PumpFrames(5);
    EXPECT_EQ(third.Receive(18).size(), 18u);
    third.Send(Words({0x31534C54u, 0x6B6E694Cu, 16, 0}) + Headed("right behind"));
    ASSERT_TRUE(WaitEvents(2));
    EXPECT_EQ(m_events[0].type, 1);
    EXPECT_EQ(m_events[1].payload, "right behind");
    EXPECT_EQ(third.Receive(12), Words({0x32534C54u, 0x796B614Fu, 12}));
}

TEST_F(NetworkTcp, BackgroundConnectsReportOnlyTheirRealOutcomeOnce) {
    const int port = nettest::FreePort();
    ASSERT_GE(Call("network_create_server", {0, static_cast<double>(port), 4}), 0);
    Call("network_set_config", {1, 1});
    const double client = Call("network_create_socket", {0});
    EXPECT_EQ(Connect("network_connect_async", static_cast<int>(client), "127.0.0.1", port), client);
    ASSERT_TRUE(PumpUntil([&] { return !OfType(4).empty(); }));
    PumpFrames(5);
    ASSERT_EQ(OfType(4).size(), 1u);
    EXPECT_EQ(OfType(4)[0].succeeded, 1);
    EXPECT_EQ(OfType(4)[0].socket, client);
    EXPECT_EQ(OfType(1).size(), 1u);  // the server saw the handshake finish

    m_events.clear();
    const double refused = Call("network_create_socket", {0});
    EXPECT_EQ(Connect("network_connect_raw_async", static_cast<int>(refused), "127.0.0.1", nettest::FreePort()), refused);
    ASSERT_TRUE(PumpUntil([&] { return !OfType(4).empty(); }));
    PumpFrames(3);
    ASSERT_EQ(OfType(4).size(), 1u);
    EXPECT_EQ(OfType(4)[0].succeeded, 0);

    // Synchronous connects: a refused one fails; a completed async one is announced at once.
    Call("network_set_config", {1, 0});
    m_events.clear();
    EXPECT_LT(Connect("network_connect_raw", static_cast<int>(refused), "127.0.0.1", nettest::FreePort()), 0);
    const double again = Call("network_create_socket", {0});
    EXPECT_EQ(Connect("network_connect_async", static_cast<int>(again), "127.0.0.1", port), again);
    ASSERT_TRUE(PumpUntil([&] { return !OfType(4).empty(); }));
    EXPECT_EQ(OfType(4)[0].succeeded, 1);
}

TEST_F(NetworkTcp, BuiltinsRaiseTheirErrorsForBadArguments) {
    struct Case {
        const char* builtin;
        std::vector<double> arguments;
        const char* error;
    };
    const Case cases[] = {
        {"network_create_server", {0, 1, 1015}, "Maximum number of clients for server must be less than 1014 on this platform"},
        {"network_create_server", {0, 1, 0}, "Maximum number of clients for server cannot be less than 1"},
        {"network_create_server", {2, 1, 4}, "Error: Bluetooth not yet implemented"},
        {"network_create_socket", {2}, "Error: Bluetooth not yet implemented"},
        {"network_set_config", {9, 0}, "network_set_config : unknown parameter"},
        {"network_send_broadcast", {0, 9, 12345, 1}, "Illegal Buffer ID"},
    };
    for (const Case& c : cases) {
        std::vector<RValue> values;
        for (double number : c.arguments) values.push_back(Number(number));
        EXPECT_EQ(ErrorOf([&] { CallValue(c.builtin, values); }), c.error) << c.builtin;
    }
    EXPECT_EQ(ErrorOf([&] { Connect("network_connect", 700, "127.0.0.1", 1); }), "Illegal socket index");
    EXPECT_EQ(ErrorOf([&] { CallValue("network_connect", {Number(0), m_values.String("h")}); }), "Illegal argument count");
    const double udp = Call("network_create_server", {1, static_cast<double>(nettest::FreePort(SOCK_DGRAM)), 4});
    EXPECT_EQ(ErrorOf([&] { Call("network_set_config", {2, udp}); }),
              "unable to enable reliable UDP on a server it must be a socket");
    // Sends through ids that hold nothing, or through a missing buffer, answer -1.
    EXPECT_EQ(Call("network_send_raw", {900, 0, 1}), -1);
    EXPECT_EQ(CallValue("network_send_udp", {Number(udp), m_values.String("127.0.0.1"), Number(9), Number(99999), Number(1)}).real, -1);
}

TEST_F(NetworkTcp, NamesResolveToDottedAddressesWithLocalhostAsLoopback) {
    for (const auto& [host, dotted] : {std::pair<const char*, const char*>{"localhost", "127.0.0.1"},
                                       {"10.1.2.3", "10.1.2.3"}}) {
        RValue text = CallValue("network_resolve", {m_values.String(host)});
        EXPECT_STREQ(RValue_GetCStringOrEmpty(&text), dotted) << host;
        RValue_Free(&text);
    }
}

TEST_F(NetworkTcp, AllIdsTakenRefusesMoreSockets) {
    for (int i = 0; i < kNetworkMaxIds; ++i) ASSERT_GE(Network_AllocateId(), 0);
    EXPECT_EQ(Network_AllocateId(), -1);
    EXPECT_EQ(ErrorOf([&] { Call("network_create_socket", {0}); }), "Cannot allocate any more sockets");
    Network_FreeSocket(5);
    EXPECT_EQ(Call("network_create_socket", {0}), 5);
}

}  // namespace
