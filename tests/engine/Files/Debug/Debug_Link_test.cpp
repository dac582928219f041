// The debugger link over a real loopback connection: closed unless opened, one client, packets
// split by their size word, a client that pauses, reads the status and resumes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "Files/Debug/Debug_Commands.h"
#include "Files/Debug/Debug_Remote.h"
#include "Files/Support/Support_Timing.h"
#include "layers/net/Net_Socket.h"

namespace {

// Opens the link on a free loopback port; the port, or 0.
int32_t DebugLinkTestOpen() {
    for (int32_t attempt = 0; attempt < 50; ++attempt) {
        const int32_t port = 40000 + static_cast<int32_t>((getpid() * 7 + attempt * 131) % 20000);
        if (Debug_OpenLink(port)) return port;
    }
    return 0;
}

int DebugLinkTestConnect(int32_t port) {
    const int socket = Net_OpenStream();
    NetAddress address;
    address.ip = htonl(INADDR_LOOPBACK);
    address.port = static_cast<uint16_t>(port);
    if (socket < 0 || Net_Connect(socket, address) != 0) {
        if (socket >= 0) Net_Close(socket);
        return -1;
    }
    return socket;
}

std::vector<uint8_t> DebugLinkTestPacket(uint32_t command, const std::vector<uint32_t>& arguments) {
    std::vector<uint32_t> words = {kDebugPacketTag, kDebugPacketHeaderWord, 0, command};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words[2] = static_cast<uint32_t>(words.size() * 4);
    std::vector<uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// Serves the link until the condition holds (at most two seconds).
template <typename Condition>
bool DebugLinkTestServeUntil(Condition condition) {
    const int64_t end = Timing_GetMicroseconds() + 2000000;
    while (Timing_GetMicroseconds() < end) {
        Debug_Tick();
        if (condition()) return true;
        usleep(1000);
    }
    return false;
}

struct DebugLinkTest : ::testing::Test {
    void TearDown() override {
        if (client >= 0) Net_Close(client);
        Debug_CloseLink();
        Debug_ResetLink();
    }
    int client = -1;
};

TEST_F(DebugLinkTest, NothingListensUnlessTheLinkIsOpened) {
    Debug_InitRemoteInterface();  // no "-debuggerport" on this command line
    const int32_t port = DebugLinkTestOpen();
    ASSERT_NE(port, 0);
    Debug_CloseLink();
    client = DebugLinkTestConnect(port);
    EXPECT_LT(client, 0);
}

TEST_F(DebugLinkTest, ALoopbackClientPausesReadsTheStatusAndResumes) {
    const int32_t port = DebugLinkTestOpen();
    ASSERT_NE(port, 0);
    client = DebugLinkTestConnect(port);
    ASSERT_GE(client, 0);

    // The pause arrives split in two writes: it is handled once whole.
    const std::vector<uint8_t> pause = DebugLinkTestPacket(3, {});
    ASSERT_EQ(Net_Send(client, pause.data(), 6), 6);
    ASSERT_TRUE(DebugLinkTestServeUntil([] { return Debug_IsConnected(); }));
    EXPECT_FALSE(Debug_Link().paused);
    ASSERT_EQ(Net_Send(client, pause.data() + 6, pause.size() - 6), static_cast<int64_t>(pause.size() - 6));
    ASSERT_TRUE(DebugLinkTestServeUntil([] { return Debug_Link().paused; }));

    const std::vector<uint8_t> status = DebugLinkTestPacket(1, {1234, 0});
    ASSERT_EQ(Net_Send(client, status.data(), status.size()), static_cast<int64_t>(status.size()));
    std::vector<uint8_t> reply;
    ASSERT_TRUE(DebugLinkTestServeUntil([&] {
        uint8_t block[4096];
        const int64_t got = Net_RecvNow(client, block, sizeof block);
        if (got > 0) reply.insert(reply.end(), block, block + got);
        uint32_t size = 0;
        if (reply.size() >= 8) std::memcpy(&size, reply.data() + 4, 4);
        return reply.size() >= 8 && reply.size() >= size;
    }));
    uint32_t words[5];
    ASSERT_GE(reply.size(), sizeof words);
    std::memcpy(words, reply.data(), sizeof words);
    EXPECT_EQ(words[0], kDebugPacketTag);
    EXPECT_EQ(words[2], 1u);     // the command
    EXPECT_EQ(words[3], 1u);     // paused
    EXPECT_EQ(words[4], 1234u);  // the token

    const std::vector<uint8_t> resume = DebugLinkTestPacket(4, {});
    ASSERT_EQ(Net_Send(client, resume.data(), resume.size()), static_cast<int64_t>(resume.size()));
    ASSERT_TRUE(DebugLinkTestServeUntil([] { return !Debug_Link().paused; }));

    // A second client is turned away while the first is connected.
    const int second = DebugLinkTestConnect(port);
    ASSERT_GE(second, 0);
    Debug_Tick();
    uint8_t byte = 0;
    EXPECT_TRUE(DebugLinkTestServeUntil([&] { return Net_RecvNow(second, &byte, 1) == 0; }));
    Net_Close(second);
}

TEST_F(DebugLinkTest, AStreamThatIsNoDebuggerPacketEndsTheConnection) {
    const int32_t port = DebugLinkTestOpen();
    ASSERT_NE(port, 0);
    client = DebugLinkTestConnect(port);
    ASSERT_GE(client, 0);
    ASSERT_TRUE(DebugLinkTestServeUntil([] { return Debug_IsConnected(); }));
    // A size word beyond any packet the link takes.
    std::vector<uint8_t> hostile = DebugLinkTestPacket(1, {0, 0});
    const uint32_t huge = 0x7FFFFFFFu;
    std::memcpy(hostile.data() + 8, &huge, 4);
    ASSERT_EQ(Net_Send(client, hostile.data(), hostile.size()), static_cast<int64_t>(hostile.size()));
    EXPECT_TRUE(DebugLinkTestServeUntil([] { return !Debug_IsConnected(); }));
}

// While a modal dialog holds the main thread, the debugger's packets are answered by the
// service thread alone; after it stops, nothing answers until the main thread serves again.
TEST_F(DebugLinkTest, TheServiceThreadAnswersWhileTheMainThreadIsHeld) {
    const int32_t port = DebugLinkTestOpen();
    ASSERT_NE(port, 0);
    client = DebugLinkTestConnect(port);
    ASSERT_GE(client, 0);
    Debug_StartThread();  // not connected yet: no thread
    ASSERT_TRUE(DebugLinkTestServeUntil([] { return Debug_IsConnected(); }));

    Debug_StartThread();
    const std::vector<uint8_t> pause = DebugLinkTestPacket(3, {});
    ASSERT_EQ(Net_Send(client, pause.data(), pause.size()), static_cast<int64_t>(pause.size()));
    const std::vector<uint8_t> picked = DebugLinkTestPacket(15, {});
    ASSERT_EQ(Net_Send(client, picked.data(), picked.size()), static_cast<int64_t>(picked.size()));
    std::vector<uint8_t> reply;
    const int64_t end = Timing_GetMicroseconds() + 2000000;
    while (reply.size() < 16 && Timing_GetMicroseconds() < end) {
        uint8_t block[64];
        const int64_t got = Net_RecvNow(client, block, sizeof block);
        if (got > 0) reply.insert(reply.end(), block, block + got);
        usleep(1000);
    }
    Debug_StopThread();
    ASSERT_EQ(reply.size(), 16u);
    uint32_t words[4];
    std::memcpy(words, reply.data(), sizeof words);
    EXPECT_EQ(words[1], 16u);
    EXPECT_EQ(words[2], 15u);
    EXPECT_EQ(words[3], 0xFFFFFFFFu);  // nothing picked
    EXPECT_TRUE(Debug_Link().paused);  // the pause was handled on the thread too

    // Stopped: a packet waits for the main thread.
    const std::vector<uint8_t> resume = DebugLinkTestPacket(4, {});
    ASSERT_EQ(Net_Send(client, resume.data(), resume.size()), static_cast<int64_t>(resume.size()));
    usleep(50000);
    EXPECT_TRUE(Debug_Link().paused);
    EXPECT_TRUE(DebugLinkTestServeUntil([] { return !Debug_Link().paused; }));
}

}  // namespace
