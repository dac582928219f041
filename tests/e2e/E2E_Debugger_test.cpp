// The runner's debugger link: with "-debuggerport" a loopback client pauses the running game,
// reads its status and resumes it; without the option nothing listens.
#include "E2E_Runner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace {

int DebuggerE2EConnect(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return socket;
    if (socket >= 0) ::close(socket);
    return -1;
}

bool DebuggerE2ESend(int socket, uint32_t command, std::vector<uint32_t> arguments) {
    std::vector<uint32_t> words = {0xBE11C0DEu, 44, 0, command};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words[2] = static_cast<uint32_t>(words.size() * 4);
    return ::send(socket, words.data(), words.size() * 4, MSG_NOSIGNAL) == static_cast<ssize_t>(words.size() * 4);
}

// The first words of the next reply (blocking, with a timeout on the socket).
std::vector<uint32_t> DebuggerE2EReply(int socket) {
    timeval timeout{10, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::vector<uint8_t> bytes;
    uint32_t size = 0;
    while (bytes.size() < 8 || bytes.size() < size) {
        uint8_t block[4096];
        const ssize_t got = ::recv(socket, block, sizeof block, 0);
        if (got <= 0) return {};
        bytes.insert(bytes.end(), block, block + got);
        if (bytes.size() >= 8) std::memcpy(&size, bytes.data() + 4, 4);
    }
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

int DebuggerE2EPort() { return 40000 + static_cast<int>(getpid() % 20000); }

TEST_F(RunnerEndToEnd, WithTheDebuggerOptionALoopbackClientPausesReadsTheStatusAndResumes) {
    WriteSampleGame("game.win");
    const int port = DebuggerE2EPort();
    const pid_t child = Start({"-game", "game.win", "-debuggerport", std::to_string(port)});
    ASSERT_GT(child, 0);
    int client = -1;
    ASSERT_TRUE(WaitFor([&] {
        client = DebuggerE2EConnect(port);
        return client >= 0;
    })) << Read(".runner-output");
    EXPECT_TRUE(DebuggerE2ESend(client, 3, {}));
    EXPECT_TRUE(DebuggerE2ESend(client, 1, {4321, 0}));
    const std::vector<uint32_t> paused = DebuggerE2EReply(client);
    ASSERT_GE(paused.size(), 5u) << Read(".runner-output");
    EXPECT_EQ(paused[2], 1u);     // the status command
    EXPECT_EQ(paused[3], 1u);     // paused
    EXPECT_EQ(paused[4], 4321u);  // the token
    EXPECT_TRUE(DebuggerE2ESend(client, 4, {}));
    EXPECT_TRUE(DebuggerE2ESend(client, 1, {1, 0}));
    const std::vector<uint32_t> running = DebuggerE2EReply(client);
    ASSERT_GE(running.size(), 4u);
    EXPECT_EQ(running[3], 0u);  // running again
    ::close(client);
    kill(child, SIGTERM);
    int status = -1;
    if (!WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; })) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_NE(Read(".runner-output").find("Debugger connected"), std::string::npos);
}

TEST_F(RunnerEndToEnd, WithoutTheDebuggerOptionNothingListens) {
    WriteSampleGame("game.win");
    const int port = DebuggerE2EPort() + 1;
    const pid_t child = Start({"-game", "game.win"});
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WaitFor([&] { return Occurrences(Read(".runner-output"), "Entering main loop.") >= 1; }));
    const int client = DebuggerE2EConnect(port);
    EXPECT_LT(client, 0);
    if (client >= 0) ::close(client);
    kill(child, SIGTERM);
    int status = -1;
    if (!WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; })) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

}  // namespace
