#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "courses/CourseFile.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/CourseBuilder.h"
#include "scenes/Looks.h"

namespace hoyo::test {

// A course built into a headless world with physics, and a ball with the play scene's
// feel, run fixed step by fixed step. The physics is declared first so that the world's
// objects leave it before it goes.
class CourseWorld {
public:
    CourseWorld() {
        world.addSystem(physics);
        world.setService<PhysicsWorld>(&physics);
    }

    // Reads the course (a failing test if it is refused) and builds it as "P1(Clone)".
    GameObject& build(const std::string& text) {
        std::string error;
        auto read = CourseFile::parse(text, "test", error);
        EXPECT_TRUE(read.has_value()) << error;
        course = std::make_shared<CourseData>(read.value_or(CourseData{}));
        auto shared = course;
        world.resources().add("P1", [shared](World& w, GameObject& root) { CourseBuilder::build(w, root, *shared); });
        root = world.instantiate("P1");
        return *root;
    }

    // The ball, as the play scene makes it, at rest where it is put.
    Rigidbody& ball(glm::vec3 at) {
        GameObject& b = world.createObject("Ball");
        b.setTag("Player");
        b.transform().setPosition(at);
        auto& collider = b.addComponent<SphereCollider>();
        collider.radius = CourseBuilder::kBallRadius;
        collider.material = Looks::ballSurface();
        auto& body = b.addComponent<Rigidbody>();
        body.drag = 1.6f;
        body.angularDrag = 0.4f;
        ballBody = &body;
        return body;
    }
    glm::vec3 ballAt() const { return ballBody->transform().position(); }

    // Runs frames until n more fixed steps of 0.02 s have passed.
    void steps(int n) {
        const double until = world.time().fixedTime() + n * Time::fixedDeltaTime - 1e-9;
        while (world.time().fixedTime() < until) world.frame(Time::fixedDeltaTime);
    }

    PhysicsWorld physics;
    World world{WallClock::Mode::Manual};
    std::shared_ptr<CourseData> course;
    GameObject* root = nullptr;
    Rigidbody* ballBody = nullptr;
};

}  // namespace hoyo::test
