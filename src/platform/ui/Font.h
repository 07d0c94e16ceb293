#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Canvas2D.h"

struct stbtt_fontinfo;

namespace hoyo::ui {

// A TrueType font whose glyphs are rasterised on first use, per pixel size, into one
// atlas of coverage bytes (drawn as white with that alpha) that the 2D canvas draws from.
// The atlas starts a quarter high, which holds every text of a usual run; when it is full it
// is emptied at the next sync, twice as high until it is square, and its generation grows:
// text laid out against an older generation must be laid out again.
class Font {
public:
    struct Glyph {
        int index = 0;          // in the font; 0 is the missing-glyph box
        float advance = 0.0f;   // pixels
        glm::ivec2 offset{0};   // bitmap top-left from the pen on the baseline, y down
        glm::ivec2 size{0};     // bitmap size; zero for blanks
        glm::ivec2 atlas{0};    // bitmap top-left texel in the atlas
        bool drawable() const { return size.x > 0 && size.y > 0; }
    };
    struct Metrics {
        float ascent = 0.0f;   // above the baseline, pixels
        float descent = 0.0f;  // below it, negative
        float lineGap = 0.0f;
        float lineHeight() const { return ascent - descent + lineGap; }
    };

    static constexpr int atlasSize = 1024;       // the atlas's width, and its greatest height
    static constexpr int firstAtlasHeight = 256;

    // Throws std::runtime_error naming the file when it cannot be read or is no font.
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Sizes are em sizes in whole pixels.
    const Glyph& glyph(char32_t codepoint, int pixelSize);
    float kerning(int leftGlyph, int rightGlyph, int pixelSize);
    Metrics metrics(int pixelSize) const;
    bool hasGlyph(char32_t codepoint) const;

    const hoyo::Image& atlas() const { return atlas_; }
    std::uint64_t generation() const { return generation_; }
    // The atlas's id in the store, registered on first use.
    int texture(TextureStore& store);
    // Hands newly rasterised glyphs to the store; empties a full atlas for the next frame,
    // a taller one while it can grow.
    void sync(TextureStore& store);

private:
    struct SizeCache {
        float scale = 0.0f;
        std::array<Glyph, 128> ascii{};
        std::array<bool, 128> asciiLoaded{};
        std::unordered_map<char32_t, Glyph> others;
    };

    SizeCache& sizeCache(int pixelSize);
    Glyph load(char32_t codepoint, const SizeCache& cache);
    bool pack(glm::ivec2 size, glm::ivec2& at);
    void clearAtlas();

    // The file mapped read-only: only the pages of the glyphs drawn come into memory.
    struct MappedFile {
        const unsigned char* bytes = nullptr;
        std::size_t size = 0;
        ~MappedFile();
    };
    static std::unique_ptr<MappedFile> mapFile(const std::filesystem::path& file);
    std::unique_ptr<MappedFile> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    std::filesystem::path file_;
    std::unordered_map<int, std::unique_ptr<SizeCache>> sizes_;
    int lastSize_ = -1;
    SizeCache* lastCache_ = nullptr;
    std::unordered_map<std::uint32_t, int> kerning_;  // font units, by glyph pair

    hoyo::Image atlas_;
    glm::ivec2 cursor_{0};
    int shelfHeight_ = 0;
    bool dirty_ = false;
    bool full_ = false;
    bool warnedFull_ = false;
    std::uint64_t generation_ = 1;
    TextureStore* store_ = nullptr;
    int textureId_ = 0;
};

}  // namespace hoyo::ui
