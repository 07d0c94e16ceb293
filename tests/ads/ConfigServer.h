#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace hoyo::test {

// A real HTTP server on loopback that answers the configuration request with a given body
// and remembers the queries it was sent.
class ConfigServer {
public:
    explicit ConfigServer(std::string body, int status = 200) : body_(std::move(body)), status_(status) {
        server_.Get("/get_app_cliente", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                queries_.push_back(req.target);
            }
            res.status = status_;
            res.set_content(body_, "text/plain");
        });
        server_.set_keep_alive_max_count(1);  // so stopping never waits on an idle connection
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ConfigServer() {
        server_.stop();
        thread_.join();
    }
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> queries() const {
        std::lock_guard lock(mutex_);
        return queries_;
    }

private:
    httplib::Server server_;
    std::string body_;
    int status_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> queries_;
};

}  // namespace hoyo::test
