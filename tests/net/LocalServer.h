#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "SelfSignedServer.h"

namespace hoyo::test {

// A real HTTP server on a free loopback port, run in a thread. Routes:
//   /hello            "hello from the server"
//   /status/<n>       status n with the body "status body"
//   /redirect         302 to /hello
//   /size/<n>         n bytes with a Content-Length
//   /chunked/<n>      n bytes sent in chunks, without a length
//   /stall            sends "partial" and then nothing until released
//   /hold             answers "held" once released
class LocalServer {
public:
    LocalServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello from the server", "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get(R"(/size/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            auto left = std::make_shared<std::size_t>(std::stoul(req.matches[1]));
            res.set_chunked_content_provider("text/plain", [left](std::size_t, httplib::DataSink& sink) {
                std::size_t n = std::min<std::size_t>(*left, 64 * 1024);
                if (n > 0) sink.write(std::string(n, 'y').data(), n);
                *left -= n;
                if (*left == 0) sink.done();
                return true;
            });
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                if (offset == 0) return sink.write("partial", 7);
                waitForRelease();
                return false;
            });
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            ++held_;
            waitForRelease();
            res.set_content("held", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        release();
        server_.stop();
        thread_.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    // Requests of /hold that have arrived.
    int held() const { return held_; }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }

private:
    void waitForRelease() {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> held_{0};
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

}  // namespace hoyo::test
