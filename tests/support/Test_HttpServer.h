// A small HTTP server on loopback for the HTTP client tests: one thread per connection, each
// request read whole (headers and a Content-Length body) and answered by the test's handler,
// which may hold its answer until the test opens the gate.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

struct Request {
    std::string method;
    std::string path;
    std::string headers;  // the header lines as received
    std::string body;

    // The value of a header (exact name), or "<none>".
    std::string Header(const std::string& name) const {
        const std::string key = "\r\n" + name + ": ";
        const size_t at = headers.find(key);
        if (at == std::string::npos) return "<none>";
        const size_t start = at + key.size();
        return headers.substr(start, headers.find("\r\n", start) - start);
    }
};

class Server;

// The answer side of one connection.
class Reply {
public:
    Reply(int socket, Server& server) : m_socket(socket), m_server(server) {}
    void Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    // A whole response with a body and its length.
    void Answer(int status, const std::string& body, const std::string& extraHeaders = "") {
        Send("HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
    }
    // Waits (at most 10 s) until the test opens the gate once more.
    bool WaitGate();

private:
    int m_socket;
    Server& m_server;
};

using Handler = std::function<void(const Request&, Reply&)>;

class Server {
public:
    explicit Server(Handler handler) : m_handler(std::move(handler)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listener, 32);
        m_acceptor = std::thread([this] { AcceptLoop(); });
    }
    ~Server() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
            m_changed.notify_all();
        }
        m_acceptor.join();
        for (std::thread& connection : m_connections) connection.join();
        ::close(m_listener);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    uint16_t Port() const { return m_port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }
    void OpenGate(int times = 1) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_gate += times;
        m_changed.notify_all();
    }
    // Waits (at most 10 s) until count requests have arrived.
    bool WaitRequests(size_t count) {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(10), [&] { return m_requests.size() >= count; });
    }

private:
    friend class Reply;

    bool TakeGate() {
        std::unique_lock<std::mutex> guard(m_lock);
        const bool opened = m_changed.wait_for(guard, std::chrono::seconds(10), [&] { return m_gate > 0 || m_stopping; });
        if (!opened || m_gate <= 0) return false;
        --m_gate;
        return true;
    }

    bool Stopping() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_stopping;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd entry{m_listener, POLLIN, 0};
            if (poll(&entry, 1, 20) <= 0) continue;
            const int socket = ::accept(m_listener, nullptr, nullptr);
            if (socket < 0) continue;
            m_connections.emplace_back([this, socket] { Serve(socket); });
        }
    }

    static bool ReadRequest(int socket, Request& request) {
        std::string data;
        char chunk[4096];
        size_t end = std::string::npos;
        while ((end = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(socket, chunk, sizeof(chunk), 0);
            if (n <= 0) return false;
            data.append(chunk, static_cast<size_t>(n));
        }
        const size_t lineEnd = data.find("\r\n");
        const std::string line = data.substr(0, lineEnd);
        request.method = line.substr(0, line.find(' '));
        request.path = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        request.headers = data.substr(lineEnd, end + 2 - lineEnd);
        const std::string length = request.Header("Content-Length");
        const size_t wanted = length == "<none>" ? 0 : std::strtoul(length.c_str(), nullptr, 10);
        request.body = data.substr(end + 4);
        while (request.body.size() < wanted) {
            const ssize_t n = ::recv(socket, chunk, sizeof(chunk), 0);
            if (n <= 0) break;
            request.body.append(chunk, static_cast<size_t>(n));
        }
        return true;
    }

    void Serve(int socket) {
        timeval limit{10, 0};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        Request request;
        if (ReadRequest(socket, request)) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_requests.push_back(request);
                m_changed.notify_all();
            }
            Reply reply(socket, *this);
            m_handler(request, reply);
        }
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }

    Handler m_handler;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_acceptor;
    std::list<std::thread> m_connections;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Request> m_requests;
    int m_gate = 0;
    bool m_stopping = false;
};

inline bool Reply::WaitGate() { return m_server.TakeGate(); }

}  // namespace httptest
