#pragma once

#include <string>
#include <utility>

#include "ads/EventArgs.h"

namespace hoyo {

// Names the network that raised an interstitial event; a new record is made for every raise.
class InterstitialEventArgs : public EventArgs {
public:
    std::string Red = "Unknown";

    const std::string& getRed() const { return Red; }
    void setRed(std::string r) { Red = std::move(r); }
};

}  // namespace hoyo
