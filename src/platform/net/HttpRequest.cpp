#include "platform/net/HttpRequest.h"

namespace hoyo {

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        abandon();
        state_ = std::move(other.state_);
    }
    return *this;
}

void HttpRequest::await_suspend(Routine::Handle routine) {
    RoutineWait& wait = routine.promise().wait;
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::Until;
    // The predicate shares the state, so it stays valid even if the client goes first.
    wait.ready = [state = state_] { return state->done; };
}

}  // namespace hoyo
