// How soon a routine awaiting a GET resumes once the reply is in: frames and microseconds
// from the moment a loopback server has sent the last byte of its reply to the moment the
// routine resumes, with frames run back to back and paced at 60 a second.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"

namespace hoyo {
namespace {

using Clock = std::chrono::steady_clock;

// A one-connection-at-a-time HTTP server that notes when it has written each reply, which
// is the end of the transfer as far as the network is concerned.
class StampingServer {
public:
    // The port is left at zero, so the system picks a free one and getsockname reads it back. The
    // thread starts last, when the socket is listening and all the members it uses are
    // initialised.
    StampingServer() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(listener_, 8) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~StampingServer() {
        // Wakes the thread from a blocked accept, which then fails and ends serve(). The
        // descriptor is closed only after the join, so its number cannot be reused while the
        // thread still needs it.
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/get_app_cliente?id=17&version=1&user=admin";
    }
    // Rebuilds a time point from the tick count the server thread stored. Both threads read the
    // same steady clock, so the result can be compared with times taken around frames.
    Clock::time_point lastSent() const { return Clock::time_point(Clock::duration(lastSent_.load())); }

private:
    void serve() {
        const std::string body = R"(({"tiempo_entre_inter": 60, "tiempo_entre_inters": [], "categories": [], "ubicaciones": []}))";
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        for (;;) {
            int c = accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buffer[4096];
            // TCP may deliver the request in pieces, so this reads on until the blank line that
            // ends the headers; a GET has no body to wait for. A closed or failed connection ends
            // the loop too.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = read(c, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (write(c, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size()))
                lastSent_ = Clock::now().time_since_epoch().count();
            close(c);
        }
    }

    int listener_;
    int port_ = 0;
    std::thread thread_;
    // Written by the server thread and read by the benchmark's, hence atomic; it holds a plain
    // count of clock ticks.
    std::atomic<Clock::rep> lastSent_{0};
};

// One request and the moment its routine woke. The benchmark runs frames until response has a
// value, so that is set last, after the time and the frame number.
struct Fetcher : Component {
    std::optional<HttpResponse> response;
    Clock::time_point resumedAt;
    std::int64_t resumedFrame = 0;

    Routine fetch(std::string url) {
        HttpResponse r = co_await world().service<HttpClient>()->get(url);
        resumedAt = Clock::now();
        resumedFrame = world().time().frameCount();
        response = std::move(r);
    }
};

// The argument is the frame period in microseconds: 0 runs frames back to back, 16667 is about a
// sixtieth of a second. The results are in the counters; the time the library reports covers the
// whole fetch, including connecting and sleeping.
void BM_FetchResumesItsRoutine(benchmark::State& state) {
    const auto framePeriod = std::chrono::microseconds(state.range(0));
    StampingServer server;
    HttpClient http;
    // Declared after the server and the client, so it is destroyed before them.
    World world(WallClock::Mode::Manual);
    world.addSystem(http);
    world.setService<HttpClient>(&http);
    double usSum = 0, usMax = 0;
    std::int64_t framesSum = 0, framesMax = 0, failures = 0;
    for (auto _ : state) {
        auto& f = world.createObject("Fetcher").addComponent<Fetcher>();
        f.startCoroutine(f.fetch(server.url()));
        std::vector<std::pair<std::int64_t, Clock::time_point>> frameStarts;
        Clock::time_point next = Clock::now();
        while (!f.response) {
            // Notes the number the coming frame will have, and the time just before it begins, to
            // be compared with the frame count the routine reads when it resumes.
            frameStarts.emplace_back(world.time().frameCount() + 1, Clock::now());
            world.frame(1.0 / 60);
            // The deadline moves on from the previous deadline rather than from now, so a late
            // wake-up does not shift the frames after it.
            next += framePeriod;
            if (framePeriod.count() > 0) std::this_thread::sleep_until(next);
        }
        if (!f.response->ok) ++failures;
        Clock::time_point ended = server.lastSent();
        // The frame that was running (or had last begun) when the reply was sent.
        std::int64_t endFrame = frameStarts.front().first;
        // Keeps the last frame begun no later than the reply. With frames 10, 11 and 12 starting
        // at 0, 17 and 33 ms and a reply sent at 20 ms, endFrame is 11, and a resume in frame 12
        // counts as 1. Resuming in the same frame counts as 0.
        for (const auto& [frame, at] : frameStarts)
            if (at <= ended) endFrame = frame;
        std::int64_t frames = f.resumedFrame - endFrame;
        double us = std::chrono::duration<double, std::micro>(f.resumedAt - ended).count();
        usSum += us;
        usMax = std::max(usMax, us);
        framesSum += frames;
        framesMax = std::max(framesMax, frames);
        // Each pass has its own Fetcher, so the old one goes before the next is made. The frame
        // that follows is not in frameStarts and does not enter the counts.
        world.destroy(f.gameObject());
        world.frame(1.0 / 60);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["end_to_resume_us_mean"] = usSum / n;
    state.counters["end_to_resume_us_max"] = usMax;
    state.counters["frames_mean"] = static_cast<double>(framesSum) / n;
    state.counters["frames_max"] = static_cast<double>(framesMax);
    state.counters["failed"] = static_cast<double>(failures);
    // Takes the client out of the world while both still exist.
    world.removeSystem(http);
}
// The iteration count is fixed, so for each period the means and maxima are over 60 fetches.
BENCHMARK(BM_FetchResumesItsRoutine)->Arg(0)->Arg(16'667)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();
