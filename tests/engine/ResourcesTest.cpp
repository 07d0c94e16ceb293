#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Scenes.h"

namespace hoyo::test {
namespace {

// Resources added for later (the courses, read on a worker at start) come in at the first
// lookup under their prefix, once, and a lookup of anything else does not wait for them.
TEST(Resources, WhatIsAddedForLaterComesInAtTheFirstLookupUnderItsPrefix) {
    Resources resources;
    std::vector<std::string> ran;
    resources.add("Prefabs/Dialogs/Ok", [](World&, GameObject&) {});
    resources.addLater("Prefabs/Niveles/", [&](Resources& r) {
        ran.push_back("courses");
        r.add("Prefabs/Niveles/P1", [](World&, GameObject&) {});
        // A later step under the same prefix is taken by the same lookup.
        r.addLater("Prefabs/Niveles/", [&](Resources& again) {
            ran.push_back("more courses");
            again.add("Prefabs/Niveles/P2", [](World&, GameObject&) {});
        });
    });
    resources.addLater("Prefabs/Sceneries/", [&](Resources&) { ran.push_back("sceneries"); });

    EXPECT_TRUE(resources.has("Prefabs/Dialogs/Ok"));
    EXPECT_EQ(resources.find("Prefabs/Other"), nullptr);
    EXPECT_TRUE(ran.empty()) << "other paths do not complete anything";

    EXPECT_NE(resources.find("Prefabs/Niveles/P1"), nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"courses", "more courses"}));
    EXPECT_TRUE(resources.has("Prefabs/Niveles/P2"));
    EXPECT_FALSE(resources.has("Prefabs/Niveles/P3"));
    EXPECT_EQ(ran.size(), 2u) << "each runs once";
    EXPECT_FALSE(resources.has("Prefabs/Sceneries/Grass"));
    EXPECT_EQ(ran.back(), "sceneries");
}

}  // namespace
}  // namespace hoyo::test
