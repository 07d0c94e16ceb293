/*
 * Checks the tree of objects a world owns: active flags, lookups, moves between parents, clones
 * made from resources, and destruction. Each test builds its own world and keeps plain references
 * into it, which hold only until the object is destroyed. The destruction test therefore takes a
 * Ref beforehand, which can be asked afterwards whether its object still exists.
 */
#include <glm/gtc/epsilon.hpp>

#include "EngineFixture.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

// Compares each component within eps, since poses that pass through a rotation and a scale carry
// rounding errors.
bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

TEST(ObjectTree, ActiveFlagIsOwnAndEffective) {
    World world;
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B", &a);
    GameObject& c = world.createObject("C", &b);
    a.setActive(false);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    // C is already inactive through A here, so this changes only its own flag; the effect shows
    // once A returns.
    c.setActive(false);
    a.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy()) << "a child's own flag still holds when its parent returns";
}

TEST(ObjectTree, LookupsByNameTagPathAndPosition) {
    World world;
    GameObject& root = world.createObject("P3(Clone)");
    GameObject& final = world.createObject("Final", &root);
    GameObject& first = world.createObject("mesh_TrackGrassHole_01_Hole", &final);
    GameObject& hole = world.createObject("Hoyo", &first);
    GameObject& second = world.createObject("Other", &final);
    hole.setTag("hoyo");
    second.setTag("hoyo");

    EXPECT_EQ(world.find("P3(Clone)/Final/mesh_TrackGrassHole_01_Hole/Hoyo"), &hole);
    EXPECT_EQ(world.find("P3(Clone)"), &root);
    EXPECT_EQ(world.find("P3(Clone)/Final/Missing"), nullptr);
    EXPECT_EQ(world.find("P4(Clone)/Final"), nullptr);
    // A search from an object starts at its children, so the path leaves out root's own name,
    // unlike the search from the world.
    EXPECT_EQ(root.find("Final/Other"), &second);
    EXPECT_EQ(final.child(0), &first);
    EXPECT_EQ(final.child(1), &second);
    // An index past either end gives null rather than an error.
    EXPECT_EQ(final.child(2), nullptr);
    EXPECT_EQ(final.child(-1), nullptr);
    EXPECT_EQ(second.siblingIndex(), 1);
    EXPECT_EQ(world.findWithTag("hoyo"), &hole);
    EXPECT_EQ(world.findAllWithTag("hoyo").size(), 2u);
    second.setActive(false);
    EXPECT_EQ(world.findAllWithTag("hoyo").size(), 1u) << "tag lookups see active objects only";
    EXPECT_EQ(hole.path(), "P3(Clone)/Final/mesh_TrackGrassHole_01_Hole/Hoyo");
}

TEST(ObjectTree, ReparentingKeepsWorldPoseOrLocalLayout) {
    World world;
    GameObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});

    GameObject& kept = world.createObject("Kept");
    kept.transform().setPosition({1, 2, 3});
    // Keeping the world pose means recomputing the local one: under a parent scaled by 2, the
    // local scale becomes 0.5 so that the product stays 1.
    kept.setParent(&parent, true);
    EXPECT_TRUE(near(kept.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(near(kept.transform().localScale(), {0.5f, 0.5f, 0.5f}));

    GameObject& local = world.createObject("Local");
    local.transform().setPosition({1, 0, 0});
    // Here the local numbers stay and the world pose moves: (1, 0, 0) is scaled to (2, 0, 0),
    // turned to (0, 0, -2), then shifted by the parent's (10, 0, 0).
    local.setParent(&parent, false);
    EXPECT_TRUE(near(local.transform().localPosition(), {1, 0, 0}));
    // Yaw 90 turns +x towards -z, scaled by 2.
    EXPECT_TRUE(near(local.transform().position(), {10, 0, -2}));

    kept.setParent(nullptr, true);
    EXPECT_TRUE(near(kept.transform().position(), {1, 2, 3}));
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(world.find("Kept"), &kept);
}

TEST(ObjectTree, ResourcesInstantiateAsClones) {
    World world;
    // The builder fills in a root it is handed. The clone is named after the last part of the
    // path, so "Prefabs/Niveles/P3" gives "P3(Clone)".
    world.resources().add("Prefabs/Niveles/P3", [](World& w, GameObject& root) {
        w.createObject("Spawn", &root);
        root.addComponent<Recorder>();
    });
    GameObject* clone = world.instantiate("Prefabs/Niveles/P3");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "P3(Clone)");
    EXPECT_NE(clone->find("Spawn"), nullptr);

    // The capture has to be in place before the failing call, which returns null and reports the
    // path only in the log.
    LogCapture log;
    EXPECT_EQ(world.instantiate("Prefabs/Niveles/P61"), nullptr);
    EXPECT_TRUE(log.contains("Prefabs/Niveles/P61"));
}

TEST(ObjectTree, DestructionWaitsForTheEndOfTheFrameAndTakesChildren) {
    std::vector<std::string> log;
    World world;
    GameObject& parent = world.createObject("Parent");
    GameObject& child = world.createObject("Child", &parent);
    child.addComponent<Recorder>(&log, "child");
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> recorderRef(child.getComponent<Recorder>());

    struct Destroyer : Component {
        GameObject* target = nullptr;
        bool seenAfter = false;
        void update() override {
            world().destroy(*target);
            // Looks again right after the request, in the same update, when the parent must still
            // be found.
            seenAfter = world().find("Parent") == nullptr;
        }
    };
    auto& destroyer = world.createObject("Destroyer").addComponent<Destroyer>();
    // Must be set before the first frame, because update dereferences it unchecked. The destroyer
    // sits on a root of its own, so it outlives the parent and can be read afterwards.
    destroyer.target = &parent;
    world.frame(kFrame);

    EXPECT_FALSE(destroyer.seenAfter) << "a destroyed object stays until the frame ends";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    // Reaching through a dead Ref throws instead of touching a freed object.
    EXPECT_THROW(static_cast<void>(childRef->name()), DestroyedObjectError);
    EXPECT_EQ(log.back(), "child:destroy");
    EXPECT_EQ(world.roots().size(), 1u);
}

}  // namespace
}  // namespace hoyo::test
