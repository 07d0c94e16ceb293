#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace hoyo {

// Sends the game's analytics events to the analytics service and the social SDK.
class MyAnalytic : public Component {
public:
    void start() override;

    static void LevelFinished(int nivel);
    // "LevelFinished_" and the level with at least two digits ("LevelFinished_07").
    static std::string eventName(int nivel);

private:
    static void SendEvent(const std::string& msg);
};

}  // namespace hoyo
