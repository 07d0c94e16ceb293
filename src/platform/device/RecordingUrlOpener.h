#pragma once

#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"

namespace hoyo {

// Keeps the addresses it is asked to open instead of starting anything; for headless runs
// and tests.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace hoyo
