// The network tests' world: the network builtins registered and called by name, the network
// pass run before each pumped frame, every ev_web_networking event recorded with its payload,
// and plain POSIX peers on loopback to play the other end byte by byte.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Function.h"
#include "Files/Networking/Network_Builtins.h"
#include "Files/Networking/Network_Table.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "support/Test_AsyncMaps.h"

namespace nettest {

// One network event as the handlers saw it.
struct Event {
    int type = -1;
    int id = -1;
    int socket = -1;
    int size = -1;
    int port = -1;
    int otherPort = -1;
    int succeeded = -1;
    std::string ip;
    std::string payload;
};

inline int IntOr(double value) { return std::isnan(value) ? -1 : static_cast<int>(value); }

// A port no one listens on right now.
inline int FreePort(int type = SOCK_STREAM) {
    const int probe = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// A plain loopback peer.
class Peer {
public:
    Peer() = default;
    ~Peer() { Close(); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Connect(int port) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        sockaddr_in address = Loopback(port);
        return ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    // A UDP socket bound to a port of its own.
    int OpenDatagram() {
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address = Loopback(0);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }
    void Send(const std::string& bytes) const { ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void SendTo(const std::string& bytes, int port) const {
        sockaddr_in address = Loopback(port);
        ::sendto(m_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    // Datagram received within the time (empty when none), with the sender's port.
    std::string ReceiveFrom(int* port, int milliseconds = 0) const {
        pollfd entry{m_socket, POLLIN, 0};
        if (poll(&entry, 1, milliseconds) <= 0) return {};
        char block[65536];
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t got = ::recvfrom(m_socket, block, sizeof(block), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (port != nullptr) *port = ntohs(from.sin_port);
        return got > 0 ? std::string(block, static_cast<size_t>(got)) : std::string();
    }
    // Whatever arrives within the time, up to count bytes.
    std::string Receive(size_t count, int milliseconds = 2000) const {
        std::string data;
        char block[65536];
        while (data.size() < count) {
            pollfd entry{m_socket, POLLIN, 0};
            if (poll(&entry, 1, milliseconds) <= 0) break;
            const ssize_t got = ::recv(m_socket, block, std::min(sizeof(block), count - data.size()), 0);
            if (got <= 0) break;
            data.append(block, static_cast<size_t>(got));
        }
        return data;
    }
    // True when the engine closed the connection (end of stream within the time).
    bool ClosedByEngine(int milliseconds = 2000) const {
        char block[4096];
        for (;;) {
            pollfd entry{m_socket, POLLIN, 0};
            if (poll(&entry, 1, milliseconds) <= 0) return false;
            const ssize_t got = ::recv(m_socket, block, sizeof(block), 0);
            if (got <= 0) return true;
        }
    }
    void Close() {
        if (m_socket >= 0) ::close(m_socket);
        m_socket = -1;
    }
    int Handle() const { return m_socket; }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }
    int m_socket = -1;
};

// Little-endian words, as the packet header carries them.
inline std::string Words(std::initializer_list<uint32_t> words) {
    std::string bytes;
    for (uint32_t word : words) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(word >> (8 * i)));
    }
    return bytes;
}
inline std::string Headed(const std::string& payload) {
    return Words({0xDEADC0DEu, 12, static_cast<uint32_t>(payload.size())}) + payload;
}

class World : public asynctest::EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        Network_RegisterBuiltins();
        m_pump = [] { Network_Process(); };
        m_onEvent = [this](int32_t number, int32_t map) {
            if (number != 68) return;
            Event event;
            event.type = IntOr(asynctest::MapReal(map, "type"));
            event.id = IntOr(asynctest::MapReal(map, "id"));
            event.socket = IntOr(asynctest::MapReal(map, "socket"));
            event.size = IntOr(asynctest::MapReal(map, "size"));
            event.port = IntOr(asynctest::MapReal(map, "port"));
            event.otherPort = IntOr(asynctest::MapReal(map, "other_port"));
            event.succeeded = IntOr(asynctest::MapReal(map, "succeeded"));
            event.ip = asynctest::MapText(map, "ip");
            const int buffer = IntOr(asynctest::MapReal(map, "buffer"));
            const uint8_t* data = nullptr;
            int64_t size = 0;
            if (buffer >= 0 && NetworkBuffer_Bytes(buffer, &data, &size)) {
                event.payload.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
            }
            m_events.push_back(event);
        };
    }
    void TearDown() override {
        Network_FreeAll();
        Buffer_FreeAll();  // the buffers the sends read
        g_NetworkConnectTimeoutMs = 50000;
        g_network_async_connect = false;
        EventWorld::TearDown();
        Function_FreeTable();
    }

    RValue CallValue(const char* name, const std::vector<RValue>& values) {
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_GE(index, 0) << name;
        std::vector<RValue> copies = values;
        std::vector<RValue*> pointers;
        for (RValue& value : copies) pointers.push_back(&value);
        RValue result = Undefined();
        Builtin_Call(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), index, pointers.data());
        return result;
    }
    // A builtin's numeric result.
    double Call(const char* name, std::initializer_list<double> numbers) {
        std::vector<RValue> values;
        for (double number : numbers) values.push_back(Number(number));
        const RValue result = CallValue(name, values);
        return RValue_KindOf(&result) == KIND_NUMBER ? result.real : NAN;
    }
    // A connect builtin: socket, host, port.
    double Connect(const char* name, int socket, const char* host, int port) {
        return CallValue(name, {Number(socket), m_values.String(host), Number(port)}).real;
    }
    // A buffer holding the bytes (what the send builtins read).
    static int Buffer(const std::string& bytes) {
        return NetworkBuffer_CreateWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    bool WaitEvents(size_t count) {
        return PumpUntil([&] { return m_events.size() >= count; });
    }
    // Pumps a few frames (for checks that nothing more arrives).
    void PumpFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Network_Process();
            Async_ProcessRequests();
            usleep(2000);
        }
    }
    std::vector<Event> OfType(int type) const {
        std::vector<Event> found;
        for (const Event& event : m_events) {
            if (event.type == type) found.push_back(event);
        }
        return found;
    }

    std::vector<Event> m_events;
    TestValues m_values;
};

}  // namespace nettest
