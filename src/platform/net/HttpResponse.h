#pragma once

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
};

}  // namespace hoyo
