/*
 * Checks the text helpers for labels: the time format over a table of seconds, and setting text
 * through a game object that may have no label or be null.
 */
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "shell/dialogs/CExtension.h"

namespace hoyo::test {
namespace {

TEST(CExtension, TimeTextShowsMinutesAndSecondsAndDropsWholeHours) {
    struct Case {
        int time;
        const char* text;
    };
    // Only the remainder within the hour is shown: 3725 is 1 h 2 min 5 s and gives 02:05, and
    // 90061 is 25 h 1 min 1 s and gives 01:01.
    const Case cases[] = {{0, "t 00:00"}, {9, "t 00:09"}, {60, "t 01:00"}, {3599, "t 59:59"},
                          {3600, "t 00:00"}, {3725, "t 02:05"}, {90061, "t 01:01"}};
    ui::Text label;
    for (const Case& c : cases) {
        CExtension::SetTimeText(label, "t ", c.time);
        EXPECT_EQ(label.text, c.text) << c.time;
    }
}

TEST(CExtension, SetTextChangesALabelAndIgnoresObjectsWithoutOne) {
    World world(WallClock::Mode::Manual);
    GameObject& labelled = world.createObject("Labelled");
    auto& text = labelled.addComponent<ui::Text>("old");
    GameObject& bare = world.createObject("Bare");
    CExtension::SetText(&labelled, "new");
    CExtension::SetText(&bare, "ignored");
    // The cast gives the null a type, so the call goes to the form taking a game object.
    CExtension::SetText(static_cast<GameObject*>(nullptr), "ignored");
    EXPECT_EQ(text.text, "new");
    // Ignoring the object also means not adding a label to it.
    EXPECT_EQ(bare.getComponent<ui::Text>(), nullptr);
}

}  // namespace
}  // namespace hoyo::test
