#pragma once

#include <chrono>
#include <string>

namespace hoyo {

// The outcome of one GET. A transfer that failed (refused address, no connection, time-out,
// a body over the size limit) has an empty body and a non-empty error; a reply with a
// status outside 200-299 keeps its status and body but is not ok.
struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
    // When the last byte arrived (or the failure happened), on the steady clock; lets a
    // caller measure how long the reply waited before its routine resumed.
    std::chrono::steady_clock::time_point endedAt{};
};

}  // namespace hoyo
