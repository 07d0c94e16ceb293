/*
 * Lays out text with a real font and checks the placed glyphs: which characters appear, where
 * lines break, and whether the glyphs stay in their rectangle. The fixture loads the font once for
 * its suite and hands it to a TextLayout, which keeps the line count and glyphs of its last run.
 * Separate tests cover the UTF-8 decoder, the atlas that glyphs are drawn into, and the errors for
 * bad font files. The last test follows a text element through a frame to its quads and on to the
 * atlas pixels they sample.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <memory>

#include <gmock/gmock.h>

#include "platform/ui/Utf8.h"
#include "UiFixture.h"

namespace hoyo::ui::test {
namespace {

// The font must be installed at this path, as the Font constructor throws when the file is
// missing.
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font = std::make_unique<Font>(kRegular); }
    static void TearDownTestSuite() { font.reset(); }

    // Runs the layout with the shared font. Tests finish with the returned glyphs before calling
    // this again.
    const std::vector<TextLayout::PlacedGlyph>& lay(const std::string& text, const Rect& rect,
                                                     TextLayout::Settings settings = {}) {
        return layout.run(*font, text, settings, rect);
    }
    static Rect bounds(const std::vector<TextLayout::PlacedGlyph>& glyphs) {
        // Starts inside out, so the first glyph sets both corners; with no glyphs it stays that
        // way.
        Rect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const auto& g : glyphs) b.min = glm::min(b.min, g.min), b.max = glm::max(b.max, g.max);
        return b;
    }
    static void expectInside(const std::vector<TextLayout::PlacedGlyph>& glyphs, const Rect& rect) {
        for (const auto& g : glyphs) {
            EXPECT_GE(g.min.x, rect.min.x) << static_cast<std::uint32_t>(g.codepoint);
            EXPECT_LE(g.max.x, rect.max.x) << static_cast<std::uint32_t>(g.codepoint);
            EXPECT_GE(g.min.y, rect.min.y) << static_cast<std::uint32_t>(g.codepoint);
            EXPECT_LE(g.max.y, rect.max.y) << static_cast<std::uint32_t>(g.codepoint);
        }
    }
    // Distinct glyph tops, one per line.
    static int linesOf(const std::vector<TextLayout::PlacedGlyph>& glyphs, float lineHeight) {
        // Sorts the bottom edges and counts a new line at a gap above half the line height. With
        // 24, bottoms at 0, 5 and 28 have gaps of 5 and 23, so a descender does not count but the
        // next line does: 2 lines.
        std::vector<float> bottoms;
        for (const auto& g : glyphs) bottoms.push_back(g.min.y);
        std::sort(bottoms.begin(), bottoms.end());
        int lines = bottoms.empty() ? 0 : 1;
        for (std::size_t i = 1; i < bottoms.size(); ++i)
            if (bottoms[i] - bottoms[i - 1] > lineHeight * 0.5f) ++lines;
        return lines;
    }

    static std::unique_ptr<Font> font;
    TextLayout layout;
    const Rect wide{{0, 0}, {1000, 200}};
};

std::unique_ptr<Font> TextLayoutTest::font;

TEST_F(TextLayoutTest, SpanishLettersAreOneGlyphEachAndAllInTheFont) {
    struct Case {
        const char* text;
        // The text without its spaces, which produce no glyph.
        std::u32string drawn;
    };
    const Case cases[] = {
        {"¿Qué año?", U"¿Quéaño?"},
        {"¡Sí, señor!", U"¡Sí,señor!"},
        {"ÁÉÍÓÚ Ñ ü", U"ÁÉÍÓÚÑü"},
        {"Nivel 12", U"Nivel12"},
    };
    for (const Case& c : cases) {
        const auto& glyphs = lay(c.text, wide);
        std::u32string got;
        for (const auto& g : glyphs) got += g.codepoint;
        EXPECT_TRUE(got == c.drawn) << c.text;
        // The codepoint alone does not show that the font has a shape for it.
        for (char32_t cp : c.drawn) EXPECT_TRUE(font->hasGlyph(cp)) << static_cast<std::uint32_t>(cp);
        expectInside(glyphs, wide);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndStaysInsideTheRectangle) {
    const std::string text = "¿Quieres tres tiros más para terminar el nivel?";
    Rect box{{20, 20}, {220, 300}};
    const auto& glyphs = lay(text, box);
    EXPECT_GE(layout.lineCount(), 3);
    EXPECT_EQ(linesOf(glyphs, 24), layout.lineCount());
    expectInside(glyphs, box);
    // No word is split: every line starts with the first letter of a word.
    std::vector<std::size_t> starts;
    float top = 1e9f;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // y grows upwards, so a top more than 12 px below the lowest so far begins a line. The
        // huge start value makes the first glyph count as one.
        if (glyphs[i].max.y < top - 12) starts.push_back(i);
        top = std::min(top, glyphs[i].max.y);
    }
    const std::u32string wordInitials = U"¿tmpen";
    for (std::size_t s : starts) EXPECT_NE(wordInitials.find(glyphs[s].codepoint), std::u32string::npos);
    EXPECT_EQ(static_cast<int>(starts.size()), layout.lineCount());

    TextLayout::Settings oneLine;
    oneLine.wrap = false;
    lay(text, box, oneLine);
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_GT(bounds(layout.glyphs()).max.x, box.max.x);
}

TEST_F(TextLayoutTest, AWordLongerThanTheWidthBreaksBetweenLetters) {
    Rect narrow{{0, 0}, {60, 400}};
    const auto& glyphs = lay("Supercalifragilístico", narrow);
    EXPECT_GE(layout.lineCount(), 4);
    // One glyph per letter: none is lost at a break and no hyphen is added. The í takes two bytes
    // but counts once.
    EXPECT_EQ(glyphs.size(), 21u);
    expectInside(glyphs, narrow);
}

TEST_F(TextLayoutTest, LineFeedsStartNewLinesDownwards) {
    const auto& glyphs = lay("uno\ndos\n\ntres", wide);
    EXPECT_EQ(layout.lineCount(), 4);
    // 3 + 3 + 0 + 4 letters; the line feeds give no glyphs, but the empty line still counts as a
    // line.
    ASSERT_EQ(glyphs.size(), 10u);
    EXPECT_GT(glyphs[0].min.y, glyphs[3].min.y);  // "u" above "d"
    EXPECT_GT(glyphs[3].min.y, glyphs[6].min.y);  // "d" above "t", a blank line between
}

TEST_F(TextLayoutTest, AlignsTheBlockInTheRectangle) {
    using H = HorizontalAlignment;
    using V = VerticalAlignment;
    const Rect box{{100, 100}, {500, 300}};
    const float slack = 4;  // glyph side bearings and the font's ascent above capitals
    for (H h : {H::Left, H::Center, H::Right}) {
        for (V v : {V::Top, V::Middle, V::Bottom}) {
            TextLayout::Settings s;
            s.horizontal = h;
            s.vertical = v;
            s.pixelSize = 32;
            const auto& glyphs = lay("Hola", box, s);
            Rect b = bounds(glyphs);
            expectInside(glyphs, box);
            std::string what = std::to_string(static_cast<int>(h)) + "/" + std::to_string(static_cast<int>(v));
            float x = h == H::Left ? b.min.x : h == H::Center ? b.center().x : b.max.x;
            float wantX = h == H::Left ? box.min.x : h == H::Center ? box.center().x : box.max.x;
            EXPECT_NEAR(x, wantX, slack) << what;
            // Capitals reach up to about 0.73 em; the block is ascent to descent tall.
            float y = v == V::Top ? b.max.y : v == V::Middle ? b.center().y : b.min.y;
            // "Hola" has nothing below the baseline, so at the bottom its lowest edge sits about a
            // descent, 0.24 x 32 = 7.7 px, above the box edge. At the top the gap is the ascent
            // above the capitals, about 6.4 px.
            float wantY = v == V::Top ? box.max.y - 0.2f * 32 : v == V::Middle ? box.center().y : box.min.y + 0.24f * 32;
            EXPECT_NEAR(y, wantY, 0.2f * 32) << what;
        }
    }
}

TEST_F(TextLayoutTest, TruncationDropsTheLinesThatDoNotFit) {
    TextLayout::Settings s;
    s.truncate = true;
    Rect box{{0, 0}, {500, 60}};  // two lines of 24 px (28 px apart)
    const auto& glyphs = lay("a\nb\nc\nd\ne", box, s);
    // A third line would reach about 80 px down, past the 60 available. With one letter per line,
    // the glyph count shows how many lines were kept.
    EXPECT_EQ(layout.lineCount(), 2);
    ASSERT_EQ(glyphs.size(), 2u);
    expectInside(glyphs, box);
}

TEST_F(TextLayoutTest, BrokenUtf8DrawsReplacementCharacters) {
    // The literal is split because the b would otherwise be read as another hex digit of the
    // escape. That b survives the cut-short sequence before it, and the two bytes at the end
    // become one replacement together.
    const auto& glyphs = lay("a\xC3" "b\xFF\xE2\x82", wide);
    std::u32string got;
    for (const auto& g : glyphs) got += g.codepoint;
    EXPECT_TRUE(got == U"a\uFFFDb\uFFFD\uFFFD");
}

TEST(Utf8, DecodesValidSequencesAndReplacesMalformedOnes) {
    struct Case {
        const char* bytes;
        std::u32string expected;
    };
    // One replacement stands for a whole malformed sequence, not for each of its bytes: the three
    // surrogate bytes give a single U+FFFD.
    const Case cases[] = {
        {"ñ", U"ñ"},                      // two bytes
        {"€", U"€"},                      // three bytes
        {"\xF0\x9F\x8E\xAF", U"\U0001F3AF"},  // four bytes
        {"\xC0\xAF", U"\uFFFD"},          // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
        {"\x80x", U"\uFFFDx"},            // stray continuation byte
        {"\xE2\x82", U"\uFFFD"},          // cut short at the end
        {"\xE2x", U"\uFFFDx"},            // cut short by an ASCII letter, which survives
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        Utf8::decode(c.bytes, out);
        EXPECT_TRUE(std::u32string(out.begin(), out.end()) == c.expected) << c.bytes;
    }
}

// Glyphs that fill the atlas make it twice as high at the next sync, emptied and of a new
// generation, until it is square; a full square one is emptied at its size. The glyph that
// did not fit is drawn from the new atlas.
TEST(FontAtlas, GrowsWhenFullThenIsRebuiltAtItsGreatestSize) {
    Font font(kRegular);
    TextureStore store;
    int id = font.texture(store);
    // One height per generation, starting with the atlas before it first fills.
    std::vector<int> heights{font.atlas().height};
    std::uint64_t generation = font.generation();
    // Each round asks for 26 capitals at a new size, so the atlas keeps filling; four heights end
    // the loop and 400 bounds it.
    for (int size = 24; size < 400 && heights.size() < 4; size += 8) {
        for (char32_t c = U'A'; c <= U'Z'; ++c) font.glyph(c, size);
        font.sync(store);
        if (font.generation() == generation) continue;
        generation = font.generation();
        heights.push_back(font.atlas().height);
        // Asks for a letter again after the rebuild, since the emptied atlas has to take it in
        // anew.
        const Font::Glyph& again = font.glyph(U'W', size);
        EXPECT_GT(again.size.y, 0) << "size " << size;
        EXPECT_LE(again.atlas.y + again.size.y, font.atlas().height);
    }
    EXPECT_EQ(heights, (std::vector<int>{Font::firstAtlasHeight, 512, Font::atlasSize, Font::atlasSize}));
    font.sync(store);
    ASSERT_NE(store.get(id), nullptr);
    EXPECT_EQ(store.get(id)->height, Font::atlasSize);
    EXPECT_EQ(store.get(id)->pixels.size(), static_cast<std::size_t>(Font::atlasSize) * Font::atlasSize);
}

TEST(FontFile, AMissingOrForeignFileIsReportedByName) {
    EXPECT_THAT([] { Font f("/nonexistent/font.ttf"); }, ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("/nonexistent/font.ttf")));
    // A file that is there but holds something else fails differently from a missing one: its
    // contents are refused.
    EXPECT_THAT([] { Font f("/etc/hostname"); }, ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("not a TrueType font")));
}

TEST_F(UiFixture, ATextElementDrawsItsGlyphsFromTheAtlasInsideItsRectangle) {
    GameObject& canvas = makeCanvas();
    GameObject& title = makeElement("title", canvas, {100, 100}, {300, 120});
    auto& text = title.addComponent<Text>("¡Nivel completado, enhorabuena!");
    text.horizontalAlignment = HorizontalAlignment::Center;
    text.verticalAlignment = VerticalAlignment::Middle;
    text.color = {0, 0, 0, 1};
    frame();
    const auto& quads = canvas2d.quads();
    ASSERT_EQ(quads.size(), 29u);  // one per letter and mark, none for the spaces
    const hoyo::Image* atlas = canvas2d.textures().get(quads[0].texture);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->format, hoyo::Image::Format::Alpha);
    Rect box{{100, 100}, {400, 220}};
    for (const Quad2D& q : quads) {
        EXPECT_TRUE(box.contains(q.min) && box.contains(q.max));
        // The atlas holds the glyph's coverage where the quad samples it (v up).
        int x0 = static_cast<int>(q.uvMin.x * atlas->width), x1 = static_cast<int>(q.uvMax.x * atlas->width);
        // Image rows run from the top while v runs upwards, so uvMax.y gives the first row: v =
        // 0.75 in a height of 256 is row 64.
        int y0 = static_cast<int>((1 - q.uvMax.y) * atlas->height), y1 = static_cast<int>((1 - q.uvMin.y) * atlas->height);
        int covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) covered += atlas->pixels[static_cast<std::size_t>(y) * atlas->width + x] > 128;
        EXPECT_GT(covered, 0);
        // One atlas pixel to one screen pixel, so the glyphs are not scaled.
        EXPECT_EQ(q.max - q.min, glm::vec2(x1 - x0, y1 - y0));
    }
    EXPECT_EQ(text.layout().lineCount(), 2);
}

}  // namespace
}  // namespace hoyo::ui::test
