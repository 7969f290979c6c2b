// A tiny HTTP server on 127.0.0.1 for the network probe's tests: it answers every request with
// 200 until it is stopped, or, when silent, takes connections and never answers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace fp::test {

class LocalHttpServer {
public:
    enum class Replies { Always, Never };

    explicit LocalHttpServer(Replies replies = Replies::Always) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, 8) != 0)
            throw std::runtime_error("test server: cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // The kernel completes a silent server's connections from its backlog; nobody reads them.
        if (replies == Replies::Always) _thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    int Requests() const { return _requests; }
    void Stop() {
        if (_stop.exchange(true)) return;
        if (_thread.joinable()) _thread.join();
        ::close(_listen);
    }

private:
    void Serve() {
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(_listen, nullptr, nullptr);
            if (client < 0) continue;
            char buffer[2048];
            (void)::recv(client, buffer, sizeof buffer, 0);
            ++_requests; // before the reply, so a client that has its answer always finds itself counted
            static const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(client);
        }
    }
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

} // namespace fp::test
