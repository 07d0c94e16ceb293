#include <algorithm>

#include "EngineFixture.h"

namespace hoyo::test {
namespace {

class Marker : public Component {};
class Probe : public Marker {};  // found as a Marker too
class Other : public Component {};

// The lookups by type against a plain walk over every component made, in the order made:
// what they gave before they were indexed per type.
template <class T>
std::vector<T*> walked(const std::vector<Component*>& made) {
    std::vector<T*> out;
    for (Component* c : made)
        if (auto* t = dynamic_cast<T*>(c); t && c->gameObject().activeInHierarchy()) out.push_back(t);
    return out;
}

class TypeLookupTest : public ::testing::Test {
protected:
    template <class T>
    T& make(GameObject& o) {
        T& c = o.addComponent<T>();
        made.push_back(&c);
        return c;
    }
    void expectSameAsWalk() {
        EXPECT_EQ(world.findObjectsOfType<Marker>(), walked<Marker>(made));
        EXPECT_EQ(world.findObjectsOfType<Probe>(), walked<Probe>(made));
        EXPECT_EQ(world.findObjectsOfType<Other>(), walked<Other>(made));
        auto first = walked<Marker>(made);
        EXPECT_EQ(world.findObjectOfType<Marker>(), first.empty() ? nullptr : first.front());
    }
    // Forgets what is about to be freed (at the end of the frame), before it is.
    template <class Pred>
    void forget(Pred goes) {
        made.erase(std::remove_if(made.begin(), made.end(), goes), made.end());
    }

    World world;
    std::vector<Component*> made;
};

TEST_F(TypeLookupTest, FollowsCreationOrderAsComponentsComeAndGo) {
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    GameObject& child = world.createObject("child", &a);
    make<Probe>(b);
    make<Other>(a);
    make<Marker>(a);
    make<Probe>(child);
    expectSameAsWalk();  // builds each type's index

    // Made after the first lookup: added to the indexes, in order, derived types included.
    make<Marker>(b);
    Probe& late = make<Probe>(a);
    make<Other>(child);
    expectSameAsWalk();

    // Inactive objects are skipped, and found again once active.
    a.setActive(false);
    expectSameAsWalk();
    EXPECT_EQ(world.findObjectOfType<Probe>(), made[0]);
    a.setActive(true);
    expectSameAsWalk();

    // A destroyed component goes at the end of the frame; so does an object's whole subtree.
    world.destroy(late);
    world.destroy(child);
    forget([&](Component* c) { return c == &late || &c->gameObject() == &child; });
    runFrames(world, 1);
    expectSameAsWalk();
    EXPECT_EQ(world.findObjectsOfType<Probe>().size(), 1u);

    // Made after a destruction: still in creation order.
    make<Probe>(b);
    expectSameAsWalk();
}

TEST_F(TypeLookupTest, FirstOfTypeIsTheOldestLeft) {
    GameObject& a = world.createObject("a");
    Marker& first = make<Marker>(a);
    Marker& second = make<Marker>(a);
    EXPECT_EQ(world.findObjectOfType<Marker>(), &first);
    world.destroy(first);
    runFrames(world, 1);
    EXPECT_EQ(world.findObjectOfType<Marker>(), &second);
    EXPECT_EQ(world.findObjectsOfType<Marker>(), std::vector<Marker*>{&second});
}

TEST_F(TypeLookupTest, SceneLoadEmptiesAndRefillsTheIndex) {
    world.scenes().add("one", [](World& w) {
        w.createObject("x").addComponent<Probe>();
        w.createObject("y").addComponent<Other>();
    });
    world.scenes().add("two", [](World& w) { w.createObject("z").addComponent<Marker>(); });
    world.loadSceneNow("one");
    ASSERT_EQ(world.findObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.findObjectsOfType<Marker>()[0]->gameObject().name(), "x");
    world.loadSceneNow("two");
    auto markers = world.findObjectsOfType<Marker>();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->gameObject().name(), "z");
    EXPECT_EQ(world.findObjectOfType<Other>(), nullptr);
    EXPECT_EQ(world.findObjectOfType<Probe>(), nullptr);
}

}  // namespace
}  // namespace hoyo::test
