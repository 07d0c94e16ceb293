#pragma once

namespace hoyo {

// Surface response of one collider. Bullet combines two touching surfaces as
// friction a*b, bounciness a*b and rolling friction rollA*frictionB + rollB*frictionA, so a
// ball only slows down by rolling when both it and the floor have some friction.
struct PhysicMaterial {
    float friction = 0.5f;
    float rollingFriction = 0.0f;
    float bounciness = 0.0f;

    bool operator==(const PhysicMaterial&) const = default;
};

}  // namespace hoyo
