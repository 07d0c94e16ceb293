#pragma once

namespace hoyo {

class Automation;

// The script commands of the SDK stand-ins' test ads, over the world's SdkAdOverlay:
//   sdk-ad        prints each ad on screen, oldest first: network, format, id
//   sdk-finish    the newest ad, a rewarded video, plays to its end and gives its reward
//   sdk-skip      the newest ad, a rewarded video, is left before its end
//   sdk-close     the newest ad is closed
// A command that cannot do what it says logs an error and stops the script with exit code 1.
class SdkCommands {
public:
    static void add(Automation& automation);
};

}  // namespace hoyo
