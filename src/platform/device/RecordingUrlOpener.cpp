/*
 * Applies the inherited address check before recording, so a refused address returns false and
 * never shows up in the opened list.
 */
#include "platform/device/RecordingUrlOpener.h"

#include "platform/engine/Log.h"

namespace hoyo {

bool RecordingUrlOpener::open(const std::string& url) {
    if (std::string problem = addressProblem(url); !problem.empty()) {
        Log::warning(str("not opening an address: ", problem));
        return false;
    }
    opened_.push_back(url);
    Log::info(str("opening ", url));
    return true;
}

}  // namespace hoyo
