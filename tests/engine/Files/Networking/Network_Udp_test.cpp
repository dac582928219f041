// Datagram sockets and servers, and reliable UDP through a lossy relay with the engine's clock
// driven by the test.
#include <gtest/gtest.h>

#include "Files/Networking/Network_Reliable.h"
#include "Files/Support/Support_Crc32.h"
#include "Files/Support/Support_FakeClock.h"
#include "Network_TestSupport.h"

namespace {

using nettest::Event;
using nettest::Headed;
using nettest::Peer;
using nettest::Words;

class NetworkUdp : public nettest::World {
protected:
    double SendUdp(const char* builtin, double socket, int port, const std::string& bytes) {
        return CallValue(builtin, {Number(socket), m_values.String("127.0.0.1"), Number(port),
                                   Number(Buffer(bytes)), Number(static_cast<double>(bytes.size()))})
            .real;
    }
};

TEST_F(NetworkUdp, ADatagramServerPostsEveryDatagramUnderItsOwnIdWithTheSender) {
    const int port = nettest::FreePort(SOCK_DGRAM);
    const double server = Call("network_create_server", {1, static_cast<double>(port), 4});
    ASSERT_GE(server, 0);
    Peer peer;
    const int peerPort = peer.OpenDatagram();
    peer.SendTo(Headed("headed"), port);
    peer.SendTo("plain", port);
    ASSERT_TRUE(WaitEvents(2));
    EXPECT_EQ(m_events[0].id, server);
    EXPECT_EQ(m_events[0].payload, "headed");
    EXPECT_EQ(m_events[0].port, peerPort);
    EXPECT_EQ(m_events[0].ip, "127.0.0.1");
    EXPECT_EQ(m_events[1].payload, "plain");

    // A UDP socket sends with and without the header; it receives under its own id.
    const int socketPort = nettest::FreePort(SOCK_DGRAM);
    const double socket = Call("network_create_socket_ext", {1, static_cast<double>(socketPort)});
    ASSERT_GE(socket, 0);
    EXPECT_EQ(SendUdp("network_send_udp", socket, port, "abc"), 15);
    EXPECT_EQ(SendUdp("network_send_udp_raw", socket, port, "abc"), 3);
    ASSERT_TRUE(WaitEvents(4));
    EXPECT_EQ(m_events[2].payload, "abc");
    EXPECT_EQ(m_events[2].port, socketPort);
    EXPECT_EQ(m_events[3].payload, "abc");
    peer.SendTo("to the socket", socketPort);
    ASSERT_TRUE(WaitEvents(5));
    EXPECT_EQ(m_events[4].id, socket);
    EXPECT_EQ(m_events[4].port, peerPort);
    // Binding a port already bound fails and frees the id.
    EXPECT_EQ(Call("network_create_socket_ext", {1, static_cast<double>(socketPort)}), -1);
}

// A relay between two reliable sockets that loses or doubles the datagrams it is told to.
class NetworkReliable : public NetworkUdp {
protected:
    void SetUp() override {
        NetworkUdp::SetUp();
        Timing_InstallSource(&m_clock);
        m_relayPort = m_relay.OpenDatagram();
        m_portA = nettest::FreePort(SOCK_DGRAM);
        m_portB = nettest::FreePort(SOCK_DGRAM);
        m_a = Call("network_create_socket_ext", {1, static_cast<double>(m_portA)});
        m_b = Call("network_create_socket_ext", {1, static_cast<double>(m_portB)});
        Call("network_set_config", {2, m_a});
        Call("network_set_config", {2, m_b});
        m_pump = [this] {
            Relay();
            Network_Process();
        };
    }
    void TearDown() override {
        NetworkUdp::TearDown();
        Timing_InstallSource(nullptr);
    }

    void Relay() {
        int from = 0;
        for (std::string datagram; !(datagram = m_relay.ReceiveFrom(&from)).empty();) {
            if (from == m_portA) {
                ++m_fromA;
                if (m_dropNextFromA) {
                    m_dropNextFromA = false;
                    continue;
                }
                m_relay.SendTo(datagram, m_portB);
                if (m_doubleNextFromA) {
                    m_doubleNextFromA = false;
                    m_relay.SendTo(datagram, m_portB);
                }
            } else if (from == m_portB) {
                m_relay.SendTo(datagram, m_portA);
            }
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_pump();
            Async_ProcessRequests();
            usleep(1000);
        }
    }

    CFakeClock m_clock;
    Peer m_relay;
    int m_relayPort = 0, m_portA = 0, m_portB = 0;
    double m_a = -1, m_b = -1;
    int m_fromA = 0;
    bool m_dropNextFromA = false;
    bool m_doubleNextFromA = false;
};

TEST_F(NetworkReliable, ALostDatagramIsSentAgainAndADoubledOneDeliveredOnce) {
    m_dropNextFromA = true;
    EXPECT_EQ(SendUdp("network_send_udp", m_a, m_relayPort, "hello"), 5);
    Frames(5);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(Rely_PendingCount(), 1);

    m_clock.Advance(3100000);  // past the resend time
    ASSERT_TRUE(WaitEvents(1));
    EXPECT_EQ(m_events[0].id, m_b);
    EXPECT_EQ(m_events[0].payload, "hello");
    m_clock.Advance(1100000);  // B's acknowledgement is due
    ASSERT_TRUE(PumpUntil([] { return Rely_PendingCount() == 0; }));

    m_doubleNextFromA = true;
    EXPECT_EQ(SendUdp("network_send_udp", m_a, m_relayPort, "again"), 5);
    Frames(5);
    m_clock.Advance(1100000);
    ASSERT_TRUE(PumpUntil([] { return Rely_PendingCount() == 0; }));
    Frames(5);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[1].payload, "again");

    // Acknowledgements are not acknowledged: once quiet, the link stays quiet.
    const int sentByA = m_fromA;
    for (int i = 0; i < 5; ++i) {
        m_clock.Advance(3100000);
        Frames(3);
    }
    EXPECT_EQ(m_fromA, sentByA);
    EXPECT_EQ(Rely_PendingCount(), 0);
}

TEST_F(NetworkReliable, DamagedDatagramsAreDroppedAndPendingEntriesGoWithTheirSocket) {
    Peer peer;
    peer.OpenDatagram();
    auto Sealed = [](std::string body) {  // kind and the rest, behind its CRC word
        const uint32_t crc = Crc32_Bytes(body.data(), body.size());
        return Words({crc}) + body;
    };
    struct Case {
        const char* name;
        std::string datagram;
        bool delivered;
    };
    const Case cases[] = {
        {"unsequenced data", Sealed(Words({0}) + "free"), true},
        {"a wrong CRC", Words({1}) + Words({0}) + "free", false},
        {"an unknown kind", Sealed(Words({7, 1}) + "x"), false},
        {"too short for its kind", Sealed(Words({1}) + "ab"), false},
        {"too short for a CRC", "abc", false},
    };
    for (const Case& c : cases) {
        m_events.clear();
        peer.SendTo(c.datagram, m_portB);
        Frames(5);
        EXPECT_EQ(m_events.size(), c.delivered ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(SendUdp("network_send_udp", m_a, m_relayPort, "pending"), 7);
    EXPECT_EQ(Rely_PendingCount(), 1);
    Call("network_destroy", {m_a});
    EXPECT_EQ(Rely_PendingCount(), 0);
}

}  // namespace
