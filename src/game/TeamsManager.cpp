/*
 * Looks up a team's four shot settings by zero-based id in a fixed table; the shooting code reads
 * them for force and arrow size.
 */
#include "game/TeamsManager.h"

#include <array>

namespace hoyo {
namespace {

constexpr std::array<glm::vec4, 32> kTeams = {{
    {7, 5, 3, 1},  {5, 6, 5, 0},  {4, 8, 2, 1},  {3, 6, 6, 0},  {9, 3, 2, 0},  {3, 10, 3, 1}, {5, 7, 4, 1},
    {4, 9, 5, 0},  {8, 3, 7, 1},  {5, 6, 2, 0},  {3, 9, 5, 1},  {5, 6, 2, 1},  {4, 8, 4, 0},  {3, 6, 6, 0},
    {9, 3, 2, 1},  {3, 10, 3, 1}, {5, 7, 4, 0},  {4, 9, 5, 1},  {8, 3, 7, 0},  {5, 6, 2, 1},  {3, 9, 5, 1},
    {5, 6, 2, 0},  {4, 8, 4, 1},  {3, 6, 6, 0},  {9, 3, 2, 0},  {3, 10, 3, 1}, {5, 7, 4, 1},  {4, 9, 5, 0},
    {8, 3, 7, 1},  {5, 6, 2, 0},  {3, 9, 5, 1},  {4, 3, 5, 0},
}};

constexpr glm::vec4 kOtherTeams{3, 3, 0, 1};

}  // namespace

glm::vec4 TeamsManager::getTeamSettings(int teamID) {
    // An id outside 0..31 gets the fallback instead of reading past the table: 32 or -1 gives {3,
    // 3, 0, 1}.
    if (teamID < 0 || teamID >= static_cast<int>(kTeams.size())) return kOtherTeams;
    return kTeams[static_cast<std::size_t>(teamID)];
}

}  // namespace hoyo
