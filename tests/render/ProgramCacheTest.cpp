/*
 * Builds the same small shader program again and again through a cache on disk, and checks whether
 * the cache counted a load and whether the program still draws the right colour. The tests share a
 * temporary folder and two shader sources, and differ in what happens to that folder before the
 * next cache opens it: a new GL context, damage to the kept file, or a plain file in the folder's
 * place. Each cache object counts its own loads, so a fresh one is made wherever a new count is
 * needed.
 */
#include <array>
#include <fstream>
#include <functional>
#include <vector>

#include "ScreenshotFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/ShaderProgram.h"
#include "support/Process.h"

namespace hoyo::test {
namespace {

// A triangle over the whole window in one uniform colour: what a program draws is read
// back from the middle of the screen.
constexpr const char* kVertex =
    "#version 300 es\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID & 1) * 4) - 1.0, float((gl_VertexID & 2) * 2) - 1.0);\n"
    "    gl_Position = vec4(p, 0.0, 1.0);\n"
    "}\n";
constexpr const char* kFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform vec4 uColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = uColor; }\n";

class ProgramCacheTest : public ScreenshotTest {
protected:
    // The state set here leaves the uniform colour as the only thing that can decide the pixel.
    // Clearing to black first means a program that draws nothing reads as black and not as a
    // colour left by an earlier draw.
    std::array<unsigned char, 4> drawWith(ShaderProgram& program, const glm::vec4& color) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window().screen().width, window().screen().height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program.use();
        program.set("uColor", color);
        // No vertex data is needed: the shader turns IDs 0, 1 and 2 into (-1,-1), (3,-1) and
        // (-1,3), one triangle that covers the whole viewport.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::array<unsigned char, 4> rgba{};
        glReadPixels(window().screen().width / 2, window().screen().height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    std::filesystem::path binaryFile() const { return folder / (ProgramCache::keyOf(kVertex, kFragment) + ".bin"); }

    TempDir dir{"program-cache"};
    std::filesystem::path folder = std::filesystem::path(dir.path()) / "programs";
    // The same colour as bytes and as floats. 128/255 lands on byte 128 exactly, so the tests can
    // compare without a tolerance.
    static constexpr std::array<unsigned char, 4> kOrange{255, 128, 0, 255};
    static constexpr glm::vec4 kOrangeColor{1.0f, 128.0f / 255.0f, 0.0f, 1.0f};
};

TEST_F(ProgramCacheTest, ALaterContextLoadsTheKeptBinaryAndItDrawsTheSame) {
    {
        // The inner scope ends the program before restart() destroys the context it was made in.
        ProgramCache cache(folder);
        ShaderProgram program(kVertex, kFragment, &cache);
        EXPECT_EQ(cache.loads(), 0);
        EXPECT_EQ(drawWith(program, kOrangeColor), kOrange);
    }
    ASSERT_TRUE(std::filesystem::exists(binaryFile()));
    restart();  // a new window and context, as the next run would have
    ProgramCache cache(folder);
    ShaderProgram program(kVertex, kFragment, &cache);
    EXPECT_EQ(cache.loads(), 1);
    EXPECT_EQ(drawWith(program, kOrangeColor), kOrange);
    // Other sources are another program, never the kept one.
    EXPECT_NE(ProgramCache::keyOf(kVertex, kFragment), ProgramCache::keyOf(kVertex, "x"));
}

TEST_F(ProgramCacheTest, ADamagedBinaryIsCompiledAgainAndReplaced) {
    struct Damage {
        const char* what;
        std::function<void(const std::filesystem::path&)> apply;
    };
    const std::vector<Damage> damages{
        {"emptied", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc); }},
        {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
        {"another file's tag", [](const std::filesystem::path& f) {
             // Opening for both reading and writing keeps the file's contents, so just the first 8
             // bytes change and the length stays the same.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.write("NOTOURS!", 8);
         }},
        {"its bytes scrambled", [](const std::filesystem::path& f) {
             auto size = std::filesystem::file_size(f);
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // The first 16 bytes stay as written and the rest is replaced by the low byte of i *
             // 37: at 16 that is 592, which gives 80.
             io.seekp(16);
             for (std::uintmax_t i = 16; i < size; ++i) io.put(static_cast<char>(i * 37));
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each kind of damage starts from no folder, so the program is compiled and a whole file
        // is written before it is damaged.
        std::filesystem::remove_all(folder);
        { ProgramCache cache(folder); ShaderProgram first(kVertex, kFragment, &cache); }
        damage.apply(binaryFile());
        {
            ProgramCache cache(folder);
            ShaderProgram program(kVertex, kFragment, &cache);
            EXPECT_EQ(cache.loads(), 0);
            EXPECT_EQ(drawWith(program, kOrangeColor), kOrange);
        }
        // A third cache shows that the compile above also wrote a good file over the damaged one.
        ProgramCache cache(folder);
        ShaderProgram program(kVertex, kFragment, &cache);
        EXPECT_EQ(cache.loads(), 1) << "the compiled program was not kept again";
        EXPECT_EQ(drawWith(program, kOrangeColor), kOrange);
    }
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenCostsOneWarningAndTheProgramsStillWork) {
    // A plain file now holds the folder's path, so no directory can be made there. Two programs
    // are then built to show that the warning is not repeated.
    std::ofstream(folder) << "a file where the folder should be";
    LogCapture log;
    ProgramCache cache(folder);
    ShaderProgram first(kVertex, kFragment, &cache);
    ShaderProgram second(kVertex, kFragment, &cache);
    EXPECT_EQ(log.count("cannot keep compiled programs in " + folder.string()), 1);
    EXPECT_EQ(drawWith(second, kOrangeColor), kOrange);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder));
}

}  // namespace
}  // namespace hoyo::test
