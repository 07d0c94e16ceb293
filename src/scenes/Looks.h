#pragma once

#include <string>

#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"

namespace hoyo {

// The materials of courses and sceneries: what they look like and how the ball feels them.
struct Looks {
    static Material grass();
    static Material wall();
    static Material named(const std::string& colour);  // wood, stone, red, white, blue, sand, ...
    static Material water();
    static Material ball();

    static PhysicMaterial green();       // the fairway: the ball rolls and slows
    static PhysicMaterial cushion();     // walls and obstacles: a lively bounce
    static PhysicMaterial cupLining();   // the cup: nothing to perch on
    static PhysicMaterial ballSurface();
};

}  // namespace hoyo
