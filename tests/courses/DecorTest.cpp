/*
 * Ties the list of decor kinds the reader accepts to the scenery that is drawn for them. One test
 * looks up each of the reader's kinds in the drawing module's list; the other writes a course with
 * one piece of every kind, builds it in a headless world and inspects the objects made.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "CourseWorld.h"
#include "courses/CourseFile.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Decor.h"

namespace hoyo {
namespace {

// Counts the object's own components and those of all its descendants, so it doesn't matter how
// deep a piece keeps its meshes.
int count(GameObject& o, bool colliders) {
    int n = colliders ? static_cast<int>(o.getComponents<Collider>().size())
                      : static_cast<int>(o.getComponents<MeshRenderer>().size());
    for (GameObject* child : o.children()) n += count(*child, colliders);
    return n;
}

// The reader takes exactly the kinds the decoration module draws.
TEST(Decor, TheReaderTakesTheKindsTheSceneryDraws) {
    for (const std::string& kind : CourseFile::decorKinds())
        EXPECT_NE(std::find(decorKinds().begin(), decorKinds().end(), kind), decorKinds().end()) << kind;
}

// Every kind is drawn off the fairway, where the course puts it, with no collider.
TEST(Decor, EachPieceIsDrawnWhereTheCourseSaysWithNoCollider) {
    std::string decor;
    // Starts beyond the fairway's side at x = 2, since decor on the fairway is refused.
    float x = 4.0f;
    for (const std::string& kind : CourseFile::decorKinds()) {
        decor += std::string(decor.empty() ? "" : ", ") + R"({"kind": ")" + kind + R"(", "at": [)" + std::to_string(x) +
                 R"(, -0.5, 3], "size": 0.8, "yaw": 30})";
        x += 3.0f;
    }
    test::CourseWorld w;
    GameObject& root = w.build(R"({"level": 1, "spawn": [0, 0, 0], "hole": [0, 0, 8],
        "pieces": [{"type": "flat", "from": [-2, -2], "to": [2, 10]}], "decor": [)" + decor + "]}");
    GameObject* all = root.find("Decor");
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->children().size(), CourseFile::decorKinds().size());
    for (std::size_t k = 0; k < all->children().size(); ++k) {
        GameObject& piece = *all->children()[k];
        // Children must come in the order of the text: the third, k = 2, is expected at x = 4 + 3
        // * 2 = 10.
        EXPECT_NEAR(glm::distance(piece.transform().position(), glm::vec3(4.0f + 3.0f * static_cast<float>(k), -0.5f, 3.0f)),
                    0.0f, 1e-4f)
            << CourseFile::decorKinds()[k];
        EXPECT_GT(count(piece, false), 0) << CourseFile::decorKinds()[k] << " is drawn";
        EXPECT_EQ(count(piece, true), 0) << CourseFile::decorKinds()[k] << " has no collider";
    }
}

}  // namespace
}  // namespace hoyo
