/*
 * Rasterises glyphs on demand with stb_truetype and packs them into one shared atlas image. A
 * lookup goes from the cache of its pixel size to load(), which measures the glyph, reserves room
 * through pack() and copies the coverage in. Changes gather under a dirty flag until sync() passes
 * them to the texture store. A failed reservation only marks the atlas full; sync() then empties
 * it, so texels already handed out stay put between syncs.
 */
#include "platform/ui/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include <stb/stb_truetype.h>

#include "platform/engine/Log.h"

namespace hoyo::ui {
namespace {

constexpr int kPadding = 1;

}  // namespace

// Mapped rather than read: a font file is mostly glyphs a run never draws.
std::unique_ptr<Font::MappedFile> Font::mapFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("font file " + file.string() + " cannot be opened");
    struct stat st {};
    // An empty file or a failed fstat or mmap leaves this value, and the result then has null
    // bytes, which the constructor reports as not being a font.
    void* bytes = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    auto mapped = std::make_unique<MappedFile>();
    if (bytes != MAP_FAILED) {
        mapped->bytes = static_cast<const unsigned char*>(bytes);
        mapped->size = static_cast<std::size_t>(st.st_size);
    }
    return mapped;
}

Font::MappedFile::~MappedFile() {
    if (bytes) ::munmap(const_cast<unsigned char*>(bytes), size);
}

// stbtt_fontinfo keeps pointers into the mapped bytes, so data_ has to live as long as info_;
// being declared first, it is built first and destroyed last.
Font::Font(const std::filesystem::path& file) : data_(mapFile(file)), info_(std::make_unique<stbtt_fontinfo>()), file_(file) {
    int offset = data_->bytes ? stbtt_GetFontOffsetForIndex(data_->bytes, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(info_.get(), data_->bytes, offset))
        throw std::runtime_error("font file " + file.string() + " is not a TrueType font");
    atlas_.width = atlasSize;
    atlas_.height = firstAtlasHeight;
    atlas_.format = Image::Format::Alpha;
    clearAtlas();
}

// Defined here because stbtt_fontinfo is an incomplete type in the header, and unique_ptr needs
// the full type to delete it.
Font::~Font() = default;

void Font::clearAtlas() {
    // Coverage only: the atlas draws as white, so filtering at glyph edges never darkens them.
    atlas_.pixels.assign(static_cast<std::size_t>(atlas_.width) * static_cast<std::size_t>(atlas_.height), 0);
    cursor_ = {kPadding, kPadding};
    shelfHeight_ = 0;
    // Every cached glyph names a place in the old atlas, so all sizes go, and lastCache_ with
    // them, as it points into this map. References returned by glyph() end here too. Kerning
    // stays, being independent of the atlas.
    sizes_.clear();
    lastSize_ = -1;
    lastCache_ = nullptr;
    full_ = false;
    dirty_ = true;
}

// Text usually asks for one size many times in a row, so the last cache is remembered. Each cache
// sits behind a unique_ptr, which keeps that pointer valid when the map rehashes.
Font::SizeCache& Font::sizeCache(int pixelSize) {
    if (pixelSize == lastSize_) return *lastCache_;
    auto& slot = sizes_[pixelSize];
    if (!slot) {
        slot = std::make_unique<SizeCache>();
        slot->scale = stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize));
    }
    lastSize_ = pixelSize;
    lastCache_ = slot.get();
    return *slot;
}

// The reference stays valid until clearAtlas(), since neither the array nor an unordered_map moves
// its elements on insertion. A glyph that found no room is cached as well, with its advance but no
// size, so it is not retried before the atlas is emptied.
const Font::Glyph& Font::glyph(char32_t codepoint, int pixelSize) {
    SizeCache& cache = sizeCache(pixelSize);
    if (codepoint < 128) {
        if (!cache.asciiLoaded[codepoint]) {
            cache.ascii[codepoint] = load(codepoint, cache);
            cache.asciiLoaded[codepoint] = true;
        }
        return cache.ascii[codepoint];
    }
    auto it = cache.others.find(codepoint);
    if (it == cache.others.end()) it = cache.others.emplace(codepoint, load(codepoint, cache)).first;
    return it->second;
}

Font::Glyph Font::load(char32_t codepoint, const SizeCache& cache) {
    Glyph g;
    g.index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * cache.scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info_.get(), g.index, cache.scale, cache.scale, &x0, &y0, &x1, &y1);
    glm::ivec2 size{x1 - x0, y1 - y0};
    // The advance is already set, so a space still moves the pen although it takes no atlas room.
    if (size.x <= 0 || size.y <= 0 || stbtt_IsGlyphEmpty(info_.get(), g.index)) return g;
    if (!pack(size, g.atlas)) return g;  // drawn once the full atlas has been emptied
    g.offset = {x0, y0};
    g.size = size;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(size.x) * size.y);
    stbtt_MakeGlyphBitmap(info_.get(), coverage.data(), size.x, size.y, size.x, cache.scale, cache.scale, g.index);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            atlas_.pixels[static_cast<std::size_t>(g.atlas.y + y) * atlasSize + g.atlas.x + x] =
                coverage[static_cast<std::size_t>(y) * size.x + x];
    dirty_ = true;
    return g;
}

// Fills shelves from left to right, each as tall as its tallest glyph. With the cursor at x =
// 1000, a glyph 30 wide would need 1000 + 30 + 1 = 1031 of 1024 texels, so it opens a new shelf
// below. The padding keeps filtering from picking up a neighbour's texels.
bool Font::pack(glm::ivec2 size, glm::ivec2& at) {
    // A glyph larger than the whole atlas is never drawn; emptying would not help.
    if (size.x + 2 * kPadding > atlasSize || size.y + 2 * kPadding > atlasSize) return false;
    if (cursor_.x + size.x + kPadding > atlasSize) {
        cursor_ = {kPadding, cursor_.y + shelfHeight_ + kPadding};
        shelfHeight_ = 0;
    }
    // Compared with the current height, whereas the check at the top uses the greatest one: a
    // glyph that fits only a taller atlas must set full_ to make it grow.
    if (cursor_.y + size.y + kPadding > atlas_.height) {
        full_ = true;
        return false;
    }
    at = cursor_;
    cursor_.x += size.x + kPadding;
    shelfHeight_ = std::max(shelfHeight_, size.y);
    return true;
}

float Font::kerning(int leftGlyph, int rightGlyph, int pixelSize) {
    if (leftGlyph == 0 || rightGlyph == 0) return 0.0f;
    // TrueType glyph indices fit in 16 bits, so a pair packs into one key: left 3 and right 5 give
    // 0x00030005. The value is kept unscaled, and one entry serves every pixel size.
    std::uint32_t key = (static_cast<std::uint32_t>(leftGlyph) << 16) | static_cast<std::uint32_t>(rightGlyph & 0xFFFF);
    auto it = kerning_.find(key);
    if (it == kerning_.end()) it = kerning_.emplace(key, stbtt_GetGlyphKernAdvance(info_.get(), leftGlyph, rightGlyph)).first;
    return it->second == 0 ? 0.0f : static_cast<float>(it->second) * sizeCache(pixelSize).scale;
}

Font::Metrics Font::metrics(int pixelSize) const {
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    float scale = stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize));
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale, static_cast<float>(gap) * scale};
}

bool Font::hasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) != 0;
}

// A different store gets its own registration. The whole atlas goes along with it, so nothing is
// left to upload.
int Font::texture(TextureStore& store) {
    if (store_ != &store || textureId_ == 0) {
        store_ = &store;
        textureId_ = store.add(atlas_);
        dirty_ = false;
    }
    return textureId_;
}

// The upload comes before the clearing, so the store receives the glyphs added since the last sync
// before they are dropped here. Heights run 256, 512, 1024; from then on a full atlas is emptied
// at the same size, with a warning the first time only. The emptied atlas is dirty again and goes
// up at the next sync.
void Font::sync(TextureStore& store) {
    if (store_ == &store && textureId_ != 0 && dirty_) {
        store.update(textureId_, atlas_);
        dirty_ = false;
    }
    if (!full_) return;
    if (atlas_.height < atlasSize) {
        atlas_.height = std::min(atlas_.height * 2, atlasSize);
    } else if (!warnedFull_) {
        Log::warning(str("the glyph atlas of ", file_.filename().string(), " is full; it is rebuilt"));
        warnedFull_ = true;
    }
    clearAtlas();
    ++generation_;
}

}  // namespace hoyo::ui
