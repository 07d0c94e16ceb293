/*
 * Checks the star thresholds and the unlock flags through the preferences they are stored in. One
 * component writes the thresholds when it starts and another reads one level's row back. The debug
 * component is run against a real file, which separate Prefs objects open again, so the checks see
 * what was flushed and not what is still in memory.
 */
#include <filesystem>

#include <unistd.h>

#include "GameFixture.h"
#include "game/CargoEstrellasNiveles.h"
#include "game/EstrellasNiveles.h"
#include "game/savedStateDebug.h"
#include "platform/engine/Log.h"

namespace hoyo::test {
namespace {

TEST_F(GameWorld, ThresholdsAreWrittenForEveryLevelAndReadBack) {
    world.createObject("Umbrales").addComponent<CargoEstrellasNiveles>();
    frames(1);  // written at start
    // Each row is a level, then its limits for three, two and one stars. Level 31 allows 5, 7 and
    // 9 shots.
    const int cases[][4] = {{1, 4, 6, 8}, {12, 4, 5, 10}, {31, 5, 7, 9}, {33, 5, 7, 9}, {60, 15, 18, 21}};
    for (auto& c : cases) {
        std::string n = std::to_string(c[0]);
        EXPECT_EQ(prefs.getInt("tiros3estrellas" + n), c[1]) << n;
        EXPECT_EQ(prefs.getInt("tiros2estrellas" + n), c[2]) << n;
        EXPECT_EQ(prefs.getInt("tiros1estrellas" + n), c[3]) << n;
    }
    // Three keys for each of 60 levels, so level 61 below has none.
    EXPECT_EQ(prefs.all().size(), 180u);
    LogCapture log;
    auto& reader = world.createObject("Bola").addComponent<EstrellasNiveles>();
    EXPECT_EQ(reader.maximoTiros(), 9) << "until it has read the table";
    reader.ActualizaObjetivos(31);
    EXPECT_EQ(reader.maximoTiros(), 9);
    reader.ActualizaObjetivos(61);
    EXPECT_EQ(reader.maximoTiros(), 0) << "a missing threshold reads as 0";
    EXPECT_TRUE(log.contains("Se cargan las estrellas del nivel: 31"));
}

TEST(SavedStateDebug, UnlocksAndFlushesOrWipesEverything) {
    auto file = std::filesystem::temp_directory_path() / ("hoyo-saved-" + std::to_string(getpid()) + ".sqlite3");
    std::filesystem::remove(file);
    {
        Prefs prefs(file);
        World world;
        world.setPrefs(&prefs);
        auto& debug = world.createObject("Debug").addComponent<savedStateDebug>();
        debug.nivel = 3;
        debug.anyadolevel();
        Prefs other(file);  // what is on disk now
        EXPECT_EQ(other.getInt("LP_level-1"), 1);
        EXPECT_EQ(other.getInt("LP_level-3"), 1);
        EXPECT_FALSE(other.hasKey("LP_level-4"));

        // Set in memory only, so finding it in the file later shows that the next call flushed it.
        prefs.setInt("MUTED", 1);
        debug.nivel = 0;
        debug.anyadolevel();
        EXPECT_EQ(Prefs(file).getInt("MUTED"), 1) << "with nivel 0 it only flushes";

        debug.resetPrefs();
        EXPECT_TRUE(prefs.all().empty());
    }
    // The inner scope has ended and destroyed prefs, which is what writes the wipe out.
    EXPECT_TRUE(Prefs(file).all().empty()) << "the wipe reaches the file at the exit flush";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace hoyo::test
