/*
 * Runs HttpClient inside a World whose frames the tests advance by hand, mostly against servers on
 * the loopback address. A Fetcher starts a coroutine that awaits one get and stores the response
 * in a shared Outcome. The client is registered twice: as a system, so that frames drive its
 * transfers, and as the service the routine asks for. A test starts a fetch, runs frames until the
 * response appears and then checks it.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "LocalServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"

namespace hoyo::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// As a local of a coroutine it shows whether the coroutine's frame exists: the destructor runs
// when the routine finishes and also when a suspended routine is destroyed. The flag has to
// outlive it.
struct Alive {
    explicit Alive(bool& flag) : flag_(flag) { flag_ = true; }
    ~Alive() { flag_ = false; }
    bool& flag_;
};

// What a fetch got; shared so that a test can still read it after the fetcher is gone.
struct Outcome {
    // Empty until the fetch has resumed, whether it succeeded or failed.
    std::optional<HttpResponse> response;
    bool routineAlive = false;
};

// Fetches one address in a routine and keeps what it got.
class Fetcher : public Component {
public:
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    // Refers into the Outcome above, so it must be declared after outcome, and outcome must not be
    // pointed at another object later.
    std::optional<HttpResponse>& response = outcome->response;

    // Takes the address by value because a coroutine keeps its parameters in its frame; a
    // reference could dangle once the caller's temporary string is gone.
    Routine fetch(std::string url) {
        // Holds the Outcome for as long as the routine lives. Locals are destroyed in reverse
        // order, so alive can still clear its flag before this pointer lets go.
        auto kept = outcome;
        Alive alive(kept->routineAlive);
        HttpResponse r = co_await world().service<HttpClient>()->get(url);
        kept->response = std::move(r);
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        world.addSystem(http);
        world.setService<HttpClient>(&http);
    }
    // Runs before any member is destroyed, so the world and the client both still exist when they
    // are separated.
    ~HttpClientTest() override { world.removeSystem(http); }

    Fetcher& startFetch(const std::string& url) {
        auto& f = world.createObject("Fetcher").addComponent<Fetcher>();
        f.startCoroutine(f.fetch(url));
        return f;
    }
    // Frames until the fetch has resumed; a generous real-time guard keeps a broken client
    // from hanging the suite.
    const HttpResponse& runUntilDone(Fetcher& f) {
        auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!f.response && std::chrono::steady_clock::now() < guard) {
            world.frame(kFrame);
            // Transfers take real time whatever the world's clock says, so this gives the server
            // thread a chance to run.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Throws because ASSERT cannot be used in a function that returns a value; gtest reports
        // the exception as a failure.
        if (!f.response) throw std::runtime_error("the fetch never resumed");
        return *f.response;
    }

    LocalServer server;
    HttpClient http;
    // Declared last so that it is destroyed first, while the client its routines may be waiting on
    // still exists.
    World world{WallClock::Mode::Manual};
};

TEST_F(HttpClientTest, AGetResumesItsRoutineWithTheBody) {
    Fetcher& f = startFetch(server.url("/hello"));
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!f.response && std::chrono::steady_clock::now() < guard) {
        world.frame(kFrame);
        // The frame that sees the transfer end is the frame that resumes the routine.
        ASSERT_TRUE(http.pending() == 1 || f.response) << "finished but not resumed in frame "
                                                        << world.time().frameCount();
    }
    // The response is normally there already, so this just returns it; if the loop above ran out
    // of time, it tries again and then throws.
    const HttpResponse& r = runUntilDone(f);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello from the server");
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(HttpClientTest, ARepliedErrorStatusKeepsStatusAndBodyButIsNotOk) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/status/404", 404, "status body"},
        {"/status/500", 500, "status body"},
        {"/redirect", 302, ""},  // redirects are not followed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse& r = runUntilDone(startFetch(server.url(c.path)));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // The error text has to contain the status number, such as "404".
        EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos) << r.error;
    }
}

// A port that is bound but not listening refuses connections for as long as it is held.
class DeadPort {
public:
    DeadPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        // The port stays 0, which lets the system choose a free one; getsockname then reads back
        // which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot reserve a loopback port");
        port_ = ntohs(a.sin_port);
    }
    ~DeadPort() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

TEST_F(HttpClientTest, ADeadPortFailsAtOnceWithoutWaitingForTheTimeOut) {
    // Time-outs far beyond the guard of runUntilDone: only the refusal can end this fetch.
    http.setLimits({std::chrono::seconds(60), std::chrono::seconds(120), 1 << 20});
    DeadPort dead;
    LogCapture log;
    const HttpResponse& r = runUntilDone(startFetch("http://127.0.0.1:" + std::to_string(dead.port()) + "/x"));
    EXPECT_FALSE(r.ok);
    // Status 0 means that no HTTP reply arrived at all.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
    // Leaves out the first letter so that "Connect" and "connect" both match.
    EXPECT_NE(r.error.find("onnect"), std::string::npos) << r.error;
    EXPECT_TRUE(log.contains("failed")) << "a failed transfer is logged";
}

TEST_F(HttpClientTest, AServerSlowerThanTheTimeOutGivesAnEmptyBody) {
    // The second limit, 300 ms, ends this fetch: the loopback connection is made well within 5 s,
    // and /stall sends "partial" and then waits.
    http.setLimits({std::chrono::seconds(5), std::chrono::milliseconds(300), 1 << 20});
    const HttpResponse& r = runUntilDone(startFetch(server.url("/stall")));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty()) << "the part that did arrive is dropped";
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, ABodyOverOneMebibyteFails) {
    constexpr std::size_t mib = 1 << 20;
    struct Case {
        std::string path;
        bool ok;
    };
    // Exactly 1048576 bytes pass and one more fails, under the client's default limits. The
    // chunked routes announce no length, so the client has to count what arrives: the failing one
    // sends 16 chunks of 65536 bytes and then a single byte.
    const Case cases[] = {
        {"/size/" + std::to_string(mib), true},
        {"/size/" + std::to_string(mib + 1), false},
        {"/chunked/" + std::to_string(mib), true},
        {"/chunked/" + std::to_string(mib + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse& r = runUntilDone(startFetch(server.url(c.path)));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (c.ok) {
            EXPECT_EQ(r.body.size(), mib);
        } else {
            EXPECT_TRUE(r.body.empty());
            EXPECT_NE(r.error.find("larger than 1048576 bytes"), std::string::npos) << r.error;
        }
    }
}

TEST_F(HttpClientTest, AnHttpsPeerWithoutATrustedCertificateIsRefused) {
    // Its certificate is signed by no known authority, so verification has to stop the fetch
    // before a body is accepted.
    SelfSignedServer tls;
    const HttpResponse& r = runUntilDone(startFetch(tls.url("/hello")));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

TEST(HttpClientAddress, OnlyHttpsOrLoopbackHttpIsFetched) {
    struct Case {
        const char* url;
        bool fine;
    };
    // Scheme and host are compared without regard to case. The whole host must be a loopback one,
    // so a longer name that merely begins like one is refused. The 127 block counts up to its high
    // addresses, while 128 is already outside.
    const Case cases[] = {
        {"https://ads.example.com/", true},
        {"https://93.184.216.34:8443/get_app_cliente?id=1", true},
        {"HTTPS://ads.example.com/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.255.0.9/", true},
        {"http://localhost/", true},
        {"http://LOCALHOST:9000/x", true},
        {"http://[::1]:8080/", true},
        {"http://example.com/", false},
        {"http://128.0.0.1/", false},
        {"http://[::2]/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"http://127.0.0.1@example.com/", false},  // user info, the host is example.com
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"garbage", false},
        {"", false},
        {"https://", false},
        {"https://ads.example.com/a b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // An empty result means the address may be fetched. The check needs no client and sends
        // nothing.
        std::string problem = HttpClient::addressProblem(c.url);
        EXPECT_EQ(problem.empty(), c.fine) << problem;
        if (!c.fine) {
            EXPECT_NE(problem.find('"'), std::string::npos) << "the error quotes the address";
        }
    }
}

TEST_F(HttpClientTest, ARefusedAddressFailsAtOnceAndIsLogged) {
    LogCapture log;
    Fetcher& f = startFetch("http://example.com/get_app_cliente");
    // The refusal is ready before the routine would have to wait, so it runs to its end inside
    // startCoroutine.
    ASSERT_TRUE(f.response) << "the routine resumes in the same call, no frame needed";
    EXPECT_FALSE(f.response->ok);
    EXPECT_TRUE(f.response->body.empty());
    EXPECT_NE(f.response->error.find("loopback"), std::string::npos) << f.response->error;
    EXPECT_TRUE(log.contains("error: HTTP GET http://example.com/get_app_cliente refused"));
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheOwnerMidTransferEndsTheRoutineSilently) {
    LogCapture log;
    Fetcher& f = startFetch(server.url("/hold"));
    // Runs frames until the server reports the request, so that the owner is destroyed while the
    // transfer is really under way.
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.held() == 0 && std::chrono::steady_clock::now() < guard) world.frame(kFrame);
    ASSERT_EQ(server.held(), 1);
    // Taken before the destroy, because f and its members must not be used afterwards.
    std::shared_ptr<Outcome> outcome = f.outcome;
    ASSERT_TRUE(outcome->routineAlive);
    world.destroy(f.gameObject());
    // By the end of this frame the object is gone and its suspended routine with it, which clears
    // routineAlive. The client drops the abandoned transfer by the end of the next one.
    world.frame(kFrame);
    EXPECT_FALSE(outcome->routineAlive) << "the routine's frame was freed";
    world.frame(kFrame);
    EXPECT_EQ(http.pending(), 0u) << "the abandoned transfer was removed";
    // Lets the held reply go out only now, to show that a late answer reaches nobody and logs
    // nothing.
    server.release();
    for (int i = 0; i < 5; ++i) world.frame(kFrame);
    EXPECT_FALSE(outcome->response.has_value());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(HttpClientLife, ARequestOutlivingItsClientEndsAsAFailure) {
    // Its destructor releases the waiting /hold handler, so the test does not sit out that
    // handler's 20 s limit.
    LocalServer server;
    // Declared outside the block so that the request can be made by the client and still be read
    // after the client is gone.
    std::optional<HttpRequest> request;
    {
        HttpClient http;
        request.emplace(http.get(server.url("/hold")));
        // Drives the client once; the server does not answer /hold yet, so the request is still
        // pending when the block ends.
        http.poll();
        EXPECT_EQ(http.pending(), 1u);
    }
    // Destroying the client must finish its open requests, or whoever waits on one would wait for
    // ever.
    ASSERT_TRUE(request->done());
    EXPECT_FALSE(request->response().ok);
    EXPECT_NE(request->response().error.find("shut down"), std::string::npos);
}

}  // namespace
}  // namespace hoyo::test
