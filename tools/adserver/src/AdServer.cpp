#include "AdServer.h"

#include <sys/socket.h>

#include <fstream>
#include <sstream>

#include <httplib.h>

namespace hoyo {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kBaseToken = "{base}";
constexpr const char* kConfigType = "text/plain; charset=utf-8";
constexpr const char* kJsonType = "application/json";
constexpr const char* kTextType = "text/plain; charset=utf-8";
// The wrap around the configuration object; the game drops one character at each end.
constexpr char kConfigOpen = '(';
constexpr char kConfigClose = ')';

bool isControlPath(const std::string& path) { return path == "/_requests" || path == "/_reset"; }

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Scenario strings name pages as "{base}publi/..." because the port is known only at run time.
Json withBase(Json node, const std::string& base) {
    if (node.is_string()) {
        std::string text = node.get<std::string>();
        replaceAll(text, kBaseToken, base);
        return text;
    }
    if (node.is_structured())
        for (auto& child : node) child = withBase(child, base);
    return node;
}

// Request lines may hold any bytes; the console gets them escaped.
std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Only SO_REUSEADDR: httplib's default SO_REUSEPORT would let a second server share a
// port that is already in use instead of failing.
void reuseAddressOnly(socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

AdServer::AdServer(Scenario scenario, PageFolder pages, std::ostream& log, RequestLog::Limits recordLimits)
    : scenario_(std::move(scenario)),
      pages_(std::move(pages)),
      log_(log),
      requests_(recordLimits),
      server_(std::make_unique<httplib::Server>()) {
    server_->set_socket_options(reuseAddressOnly);
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        if (!isControlPath(req.path)) requests_.record(req.method, req.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) { logLine(req, res); });
    addRoutes();
}

AdServer::~AdServer() = default;

void AdServer::addRoutes() {
    server_->Get("/get_app_cliente", [this](const httplib::Request& req, httplib::Response& res) { serveConfig(req, res); });
    server_->Get("/get_campanas_cliente",
                 [this](const httplib::Request& req, httplib::Response& res) { serveCampaigns(req, res); });
    server_->Get("/_requests", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(requests_.jsonLines(), "application/x-ndjson");
    });
    auto reset = [this](const httplib::Request&, httplib::Response& res) {
        requests_.clear();
        res.set_content("cleared\n", kTextType);
    };
    server_->Get("/_reset", reset);
    server_->Post("/_reset", reset);
    // The house-ad pages report their events here; the record of the request is the point.
    server_->Get("/publi/evento", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    // The SDK stand-ins load their ads here, one network name per stand-in.
    server_->Get(R"(/sdk/([A-Za-z0-9_-]+)/load)",
                 [this](const httplib::Request& req, httplib::Response& res) { serveSdkLoad(req, res); });
    // The store page placeholder stands in for the store's web link of an app.
    server_->Get("/store/apps/details",
                 [this](const httplib::Request&, httplib::Response& res) { servePage("/store/details.html", res); });
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { servePage(req.path, res); });
}

int AdServer::bind(const std::string& host, int port) {
    host_ = host;
    if (port == 0) {
        port_ = server_->bind_to_any_port(host);
        return port_;
    }
    port_ = server_->bind_to_port(host, port) ? port : -1;
    return port_;
}

bool AdServer::run() {
    {
        std::lock_guard lock(stopMutex_);
        if (stopping_) return true;
        running_ = true;
    }
    bool served = server_->listen_after_bind();
    {
        std::lock_guard lock(stopMutex_);
        finished_ = true;
    }
    stopSignal_.notify_all();
    return served;
}

// httplib ignores a stop that comes before its accept loop has started, so the stop is
// repeated until run() has ended.
void AdServer::stop() {
    std::unique_lock lock(stopMutex_);
    stopping_ = true;
    stopSignal_.notify_all();
    while (running_ && !finished_) {
        lock.unlock();
        server_->stop();
        lock.lock();
        stopSignal_.wait_for(lock, std::chrono::milliseconds(10), [this] { return finished_; });
    }
}

bool AdServer::waitFor(std::chrono::milliseconds delay) {
    std::unique_lock lock(stopMutex_);
    return !stopSignal_.wait_for(lock, delay, [this] { return stopping_; });
}

void AdServer::answer(const ReplyOverride& reply, std::string builtBody, const char* contentType,
                      httplib::Response& res) {
    if (reply.delay.count() > 0 && !waitFor(reply.delay)) {
        res.status = 503;
        return;
    }
    res.status = reply.status;
    res.set_content(reply.body ? *reply.body : std::move(builtBody), contentType);
}

void AdServer::serveConfig(const httplib::Request&, httplib::Response& res) {
    std::string body;
    if (!scenario_.configReply.body && scenario_.config)
        body = kConfigOpen + withBase(*scenario_.config, address()).dump() + kConfigClose;
    answer(scenario_.configReply, std::move(body), kConfigType, res);
}

void AdServer::serveCampaigns(const httplib::Request&, httplib::Response& res) {
    std::string body;
    if (!scenario_.campaignsReply.body) body = withBase(scenario_.campaigns, address()).dump();
    answer(scenario_.campaignsReply, std::move(body), kJsonType, res);
}

void AdServer::serveSdkLoad(const httplib::Request& req, httplib::Response& res) {
    const std::string network = req.matches[1];
    const std::string format = req.get_param_value("format");
    auto refuse = [&res](const std::string& message) {
        res.status = 400;
        res.set_content(Json{{"fill", false}, {"error", {{"code", 0}, {"message", message}}}}.dump(), kJsonType);
    };
    if (!Scenario::isSdkFormat(format)) return refuse("format must be banner, interstitial or rewarded");
    if (req.get_param_value("unit").empty()) return refuse("unit is missing");
    SdkReply reply = scenario_.sdkReply(network, format);
    if (reply.delay.count() > 0 && !waitFor(reply.delay)) {
        res.status = 503;
        return;
    }
    Json body;
    if (reply.fill) {
        // Ids count up per server, so two loads of a run never share one.
        std::string id = network + "-" + format + "-" + std::to_string(++sdkAds_);
        body = {{"fill", true}, {"ad", {{"id", id}, {"title", "Test Ad"}, {"expires_s", reply.expiresSeconds}}}};
    } else {
        body = {{"fill", false}, {"error", {{"code", reply.errorCode}, {"message", reply.errorMessage}}}};
    }
    res.set_content(body.dump(), kJsonType);
}

void AdServer::servePage(const std::string& urlPath, httplib::Response& res) {
    PageFolder::Lookup page = pages_.find(urlPath);
    switch (page.outcome) {
    case PageFolder::Outcome::Found:
        res.set_content(readFile(page.file), PageFolder::contentType(page.file));
        return;
    case PageFolder::Outcome::Refused:
        res.status = 403;
        res.set_content("refused: " + page.reason + "\n", kTextType);
        return;
    case PageFolder::Outcome::NotFound:
        res.status = 404;
        res.set_content("not found\n", kTextType);
        return;
    }
}

// Never the request's Host header: whoever sends the request must not choose the addresses
// that the game is told to load.
std::string AdServer::address() const {
    std::string host = host_ == "0.0.0.0" ? "127.0.0.1" : host_ == "::" ? "::1" : host_;
    bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port_) + "/";
}

void AdServer::logLine(const httplib::Request& req, const httplib::Response& res) {
    std::lock_guard lock(logMutex_);
    log_ << printable(req.method) << ' ' << printable(req.target) << ' ' << res.status << ' ' << res.body.size()
         << " bytes\n";
    log_.flush();
}

}  // namespace hoyo
