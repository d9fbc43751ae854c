#pragma once
// A real HTTP server on 127.0.0.1 for the test's lifetime, on a port the system picks.
//
//   LoopbackServer server;
//   server.http.Get("/config.json", [](auto&, auto& res) { res.set_content("{}", "application/json"); });
//   server.Start();
//   client.Get(server.Url("/config.json"), ...);
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace rf::test {

class LoopbackServer {
  public:
    httplib::Server http;

    LoopbackServer() {
        // One request per connection, so stopping never waits out an idle keep-alive.
        http.set_keep_alive_max_count(1);
        http.set_keep_alive_timeout(1);
    }
    ~LoopbackServer() { Stop(); }
    void Start() {
        port = http.bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("no loopback port");
        thread = std::thread([this] { http.listen_after_bind(); });
        for (int i = 0; i < 500 && !http.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void Stop() {
        http.stop();
        if (thread.joinable()) thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int Port() const { return port; }

    /// A loopback port nothing listens on (bound, read and released), for refused connections.
    static int ClosedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("no loopback port");
        ::close(fd);
        return ntohs(addr.sin_port);
    }

  private:
    std::thread thread;
    int port = 0;
};

}  // namespace rf::test
