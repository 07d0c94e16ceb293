#pragma once

#include <glm/glm.hpp>

namespace hoyo {

// Per-team shot settings: x is the power bonus, z the aim-arrow size; y and w are carried
// but unused.
class TeamsManager {
public:
    static glm::vec4 getTeamSettings(int teamID);
};

}  // namespace hoyo
