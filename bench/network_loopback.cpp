// Packets through a loopback TCP pair of engine sockets, from the send of a headed packet to
// its delivery as a data event (handlers empty: no instance waits for it), against plain POSIX
// send and recv of the same bytes over a loopback TCP pair. Payloads of 64 bytes and 1 KB, 64
// packets per iteration; after the runs each case's cost is printed as a multiple of its
// baseline, min / median / max over the repetitions (goal: at most 2x).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Bench_RatioReporter.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Networking/Network_Server.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"

namespace {

constexpr int kBenchPacketsPerIteration = 64;

int64_t g_BenchDelivered = 0;

void BenchCountingRelease(int32_t buffer) {
    ++g_BenchDelivered;
    NetworkBuffer_Free(buffer);
}

int BenchFreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

void EnginePackets(benchmark::State& state) {
    const size_t payloadSize = static_cast<size_t>(state.range(0));
    Network_Install();
    Async_SetBufferRelease(BenchCountingRelease);
    const int port = BenchFreePort();
    const int32_t server = Network_CreateServer(0, port, 4, true);
    const int32_t clientId = Network_AllocateId();
    auto* client = new qkSocket(0);
    client->m_networkId = clientId;
    client->SetReceiveBuffer(65536);
    Network_EntryInUse(clientId)->socket = client;
    if (server < 0 || client->Connect("127.0.0.1", port) != 0) {
        state.SkipWithError("no loopback connection");
        return;
    }
    // The server accepts (its connect event goes by).
    for (int i = 0; i < 100 && Async_CountRequests() == 0; ++i) Network_Process();
    Async_ProcessRequests();
    const std::vector<uint8_t> payload(payloadSize, 0x5A);
    for (auto _ : state) {
        const int64_t wanted = g_BenchDelivered + kBenchPacketsPerIteration;
        for (int i = 0; i < kBenchPacketsPerIteration; ++i) client->SendPacket(payload.data(), payload.size());
        while (g_BenchDelivered < wanted) {
            Network_Process();
            Async_ProcessRequests();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchPacketsPerIteration);
    Network_FreeAll();
    Async_FreeAll();
}

void PosixPackets(benchmark::State& state) {
    const size_t payloadSize = static_cast<size_t>(state.range(0));
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(listener, 1);
    const int sender = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    ::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    const int receiver = ::accept(listener, nullptr, nullptr);
    // The same bytes the engine sends: header and payload, one send per packet.
    std::vector<uint8_t> packet(12 + payloadSize, 0x5A);
    Network_WriteWord(packet.data(), kNetworkPacketTag);
    Network_WriteWord(packet.data() + 4, kNetworkPacketHeaderSize);
    Network_WriteWord(packet.data() + 8, static_cast<uint32_t>(payloadSize));
    std::vector<uint8_t> block(65536);
    const size_t total = packet.size() * kBenchPacketsPerIteration;
    for (auto _ : state) {
        for (int i = 0; i < kBenchPacketsPerIteration; ++i) ::send(sender, packet.data(), packet.size(), MSG_NOSIGNAL);
        size_t received = 0;
        while (received < total) {
            const ssize_t got = ::recv(receiver, block.data(), block.size(), 0);
            if (got <= 0) break;
            received += static_cast<size_t>(got);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchPacketsPerIteration);
    ::close(sender);
    ::close(receiver);
    ::close(listener);
}

}  // namespace

BENCHMARK(EnginePackets)->Arg(64)->Arg(1024)->UseRealTime();
BENCHMARK(PosixPackets)->Arg(64)->Arg(1024)->UseRealTime();

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, 5);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCost per packet as a multiple of plain send and recv (goal: 2x):\n");
    BenchRatioReporter::PrintColumnHeads();
    reporter.PrintRatio("EnginePackets/64/real_time", "PosixPackets/64/real_time", "64-byte packets");
    reporter.PrintRatio("EnginePackets/1024/real_time", "PosixPackets/1024/real_time", "1 KB packets");
    benchmark::Shutdown();
    return 0;
}
