#pragma once

#include <memory>

#include "platform/engine/Routine.h"
#include "platform/net/HttpResponse.h"

namespace hoyo {

// A GET in flight, awaitable from a routine: `HttpResponse r = co_await http.get(url);`.
// The routine resumes after the updates of the first frame in which the transfer is seen
// to have ended. Dropping the request before it ends (for instance because the routine's
// owner was destroyed) abandons it; the client then cancels the transfer.
class HttpRequest {
public:
    struct State {
        bool done = false;
        bool abandoned = false;
        HttpResponse response;
    };

    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest() { abandon(); }

    bool done() const { return state_ && state_->done; }
    const HttpResponse& response() const { return state_->response; }

    bool await_ready() const noexcept { return done(); }
    void await_suspend(Routine::Handle routine);
    HttpResponse await_resume() { return state_->response; }

private:
    void abandon() {
        if (state_ && !state_->done) state_->abandoned = true;
    }
    std::shared_ptr<State> state_;
};

}  // namespace hoyo
