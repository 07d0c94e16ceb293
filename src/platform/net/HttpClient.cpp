/*
 * Runs GETs on one curl multi handle without ever waiting for the network. get() checks the
 * address, wires up a Transfer and queues it; each poll() first cancels transfers whose request
 * was dropped, then lets curl move data, then completes those that ended. The caller's HttpRequest
 * and the Transfer share one State, and setting its done flag is what releases a waiting routine,
 * so the response must be filled in before it. A Transfer leaves transfers_ only through remove(),
 * which detaches it from curl before it is destroyed.
 */
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlText {
    void operator()(char* text) const { curl_free(text); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;
using CurlString = std::unique_ptr<char, CurlText>;

// Runs curl's global set-up once per process, however many clients are constructed.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Copies the part out and frees curl's own string; a part that is absent or cannot be read comes
// back as an empty string.
std::string urlPart(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || !raw) return "";
    CurlString text(raw);
    return text.get();
}

bool isLoopbackHost(std::string host) {
    host = lower(std::move(host));
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    // curl keeps the brackets around an IPv6 host, but inet_pton takes none, so "[::1]" is tested
    // as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

// Parses the address exactly as the transfer will use it, so the rule and the fetch agree.
UrlHandle parseUrl(const std::string& url, std::string& problem) {
    // `problem` must be empty on entry, because any text in it at the end counts as a refusal.
    // With flags of 0 curl assumes no default scheme, so an address without one already fails
    // here.
    UrlHandle parsed(curl_url());
    CURLUcode rc = parsed ? curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) : CURLUE_OUT_OF_MEMORY;
    if (rc != CURLUE_OK) {
        problem = str("\"", url, "\" is not a valid address (", curl_url_strerror(rc), ")");
        return nullptr;
    }
    std::string scheme = lower(urlPart(parsed.get(), CURLUPART_SCHEME));
    std::string host = urlPart(parsed.get(), CURLUPART_HOST);
    if (host.empty()) {
        problem = str("\"", url, "\" names no host");
    } else if (scheme == "http") {
        if (!isLoopbackHost(host))
            problem = str("\"", url, "\" uses plain http to ", host,
                          "; http is allowed only to loopback (127.0.0.0/8, ::1, localhost), use https");
    } else if (scheme != "https") {
        problem = str("\"", url, "\" uses the scheme ", scheme, "; only https (or http to loopback) is fetched");
    }
    if (!problem.empty()) return nullptr;
    return parsed;
}

}  // namespace

// Everything one GET needs until it ends. curl holds raw pointers to this object and its error
// buffer, so transfers_ stores it by unique_ptr and its address stays put when the vector grows.
struct HttpClient::Transfer {
    EasyHandle easy;
    UrlHandle url;
    std::string address;
    std::shared_ptr<HttpRequest::State> state;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        std::size_t bytes = size * count;
        // A body of exactly maxBody bytes is accepted. With a limit of 1000 and 900 bytes held, a
        // chunk of 100 fits but one of 101 ends the transfer.
        if (t.body.size() + bytes > t.maxBody) {
            t.tooLarge = true;
            return 0;  // makes curl end the transfer with a write error
        }
        t.body.append(data, bytes);
        return bytes;
    }
};

void HttpClient::MultiCleanup::operator()(void* multi) const { curl_multi_cleanup(static_cast<CURLM*>(multi)); }

HttpClient::HttpClient() : HttpClient(Limits{}) {}

HttpClient::HttpClient(Limits limits) : limits_(limits) {
    initCurlOnce();
    multi_.reset(curl_multi_init());
}

HttpClient::~HttpClient() {
    // Requests may outlive the client, so each unfinished one is completed with an error;
    // otherwise a routine awaiting it would wait forever.
    while (!transfers_.empty()) {
        Transfer& t = *transfers_.back();
        t.state->response.error = "the HTTP client was shut down before the reply arrived";
        t.state->done = true;
        remove(t);
    }
}

std::string HttpClient::addressProblem(const std::string& url) {
    std::string problem;
    parseUrl(url, problem);
    return problem;
}

HttpRequest HttpClient::get(const std::string& url) {
    auto state = std::make_shared<HttpRequest::State>();
    // Gives back a request that is already done, so co_await on it does not suspend and the caller
    // reads the error at once.
    auto fail = [&](std::string error) {
        Log::error(str("HTTP GET ", url, " refused: ", error));
        state->response.error = std::move(error);
        state->done = true;
        return HttpRequest(state);
    };
    std::string problem;
    UrlHandle parsed = parseUrl(url, problem);
    if (!parsed) return fail(problem);

    auto t = std::make_unique<Transfer>();
    t->easy.reset(curl_easy_init());
    if (!t->easy || !multi_) return fail("libcurl could not start a transfer");
    t->url = std::move(parsed);
    t->address = url;
    t->state = state;
    // Limits are read as the transfer starts; a later setLimits affects only new ones.
    t->maxBody = limits_.maxBodyBytes;
    CURL* e = t->easy.get();
    curl_easy_setopt(e, CURLOPT_CURLU, t->url.get());
    // A second guard beside parseUrl: curl itself is held to the same two protocols.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
    // Stops a reply whose announced length is over the limit; Transfer::write catches those that
    // announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Hoyo");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Loopback servers are local by definition; a proxy from the environment must not
    // carry their traffic away.
    if (lower(urlPart(t->url.get(), CURLUPART_SCHEME)) == "http") curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_.get()), e) != CURLM_OK)
        return fail("libcurl could not queue the transfer");
    // Queued only after curl accepted the handle, so on failure the Transfer is simply destroyed
    // on return.
    transfers_.push_back(std::move(t));
    return HttpRequest(state);
}

void HttpClient::poll() {
    dropAbandoned();
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_.get()), &running);
    collectFinished();
}

void HttpClient::dropAbandoned() {
    // Walks backwards because remove() erases from the vector, which shifts only the entries
    // already visited.
    for (std::size_t i = transfers_.size(); i-- > 0;)
        if (transfers_[i]->state->abandoned) remove(*transfers_[i]);
}

void HttpClient::collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_.get()), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        // Recovers the Transfer that get() stored with CURLOPT_PRIVATE.
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        CURLcode code = msg->data.result;  // msg is invalid once the handle is removed
        if (t) finish(*t, code);
    }
}

void HttpClient::finish(Transfer& t, int curlCode) {
    HttpResponse& r = t.state->response;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
    auto code = static_cast<CURLcode>(curlCode);
    // Tested before the general failure, since stopping in write() reaches here as a mere write
    // error and the flag tells the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = str("the reply is larger than ", t.maxBody, " bytes");
    } else if (code != CURLE_OK) {
        r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    } else {
        r.body = std::move(t.body);
        r.ok = r.status >= 200 && r.status <= 299;
        if (!r.ok) r.error = str("the server answered with status ", r.status);
    }
    if (!r.ok) Log::warning(str("HTTP GET ", t.address, " failed: ", r.error));
    t.state->done = true;
    // Destroys t, so nothing may touch it afterwards.
    remove(t);
}

void HttpClient::remove(Transfer& t) {
    // Detach first: erasing the entry cleans up the easy handle, which must no longer belong to
    // the multi handle.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_.get()), t.easy.get());
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& p) { return p.get() == &t; });
    if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace hoyo
