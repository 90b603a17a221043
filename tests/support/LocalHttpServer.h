#pragma once
// A small HTTP server on 127.0.0.1 for tests of the network stand-ins: it listens on a free port
// chosen by the system, answers through the handlers a test sets, and stops when it goes away.
//     hw::test::LocalHttpServer server;
//     server.http.Get("/config", [](const httplib::Request&, httplib::Response& r) {
//         r.set_content(R"({"time_show_ads": 60})", "application/json");
//     });
//     server.Start();
//     std::string url = server.Url("/config");

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace hw::test {

/// One fixed answer a test changes between requests: the test thread sets it while the server's
/// threads read it, so it is locked. Declare it before the server, so the server (and any request
/// still being answered) is gone before it.
class CannedAnswer {
  public:
    struct Reply {
        int status = 200;
        std::string body = "{}";
        std::string retryAfter;
        std::chrono::milliseconds delay{0};
    };
    void Set(Reply reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }
    /// Answers `res` as set (after the delay); counts the request.
    void Answer(httplib::Response& res) {
        ++requests;
        Reply r;
        {
            std::lock_guard lock(mutex_);
            r = reply_;
        }
        if (r.delay.count() > 0) std::this_thread::sleep_for(r.delay);
        res.status = r.status;
        if (!r.retryAfter.empty()) res.set_header("Retry-After", r.retryAfter);
        res.set_content(r.body, "application/json");
    }
    std::atomic<int> requests{0};

  private:
    std::mutex mutex_;
    Reply reply_;
};

class LocalHttpServer {
  public:
    httplib::Server http;

    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// Binds a free port and serves on a thread of its own; call after setting the handlers.
    void Start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a local test server");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // The socket already listens (connections wait in its queue); this only lets a test
        // that stops at once find the loop running.
        for (int i = 0; i < 2000 && !http.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        http.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace hw::test
