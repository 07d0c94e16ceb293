#pragma once

namespace hoyo {

// The empty base of every event-argument record.
class EventArgs {
public:
    virtual ~EventArgs() = default;
};

}  // namespace hoyo
