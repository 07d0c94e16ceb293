#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hoyo {

// A picture in memory, rows from the top: RGBA8, or one coverage byte a pixel drawn as
// white with that alpha (the glyph atlas, a quarter of the memory at every copy).
struct Image {
    enum class Format : std::uint8_t { Rgba, Alpha };
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    Format format = Format::Rgba;

    std::size_t bytesPerPixel() const { return format == Format::Alpha ? 1 : 4; }
};

// Pictures by id, for the 2D layer (UI images, the font atlas). The renderer uploads a
// picture again whenever its version grows.
class TextureStore {
public:
    int add(Image image) {
        int id = next_++;
        entries_[id] = {std::move(image), 1};
        return id;
    }
    void update(int id, Image image) {
        auto& e = entries_[id];
        e.image = std::move(image);
        ++e.version;
    }
    const Image* get(int id) const {
        auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : &it->second.image;
    }
    // The picture registered under a name, made by `make` the first time it is asked for.
    template <class Make>
    int named(const std::string& name, Make make) {
        auto it = names_.find(name);
        if (it != names_.end()) return it->second;
        int id = add(make());
        names_[name] = id;
        return id;
    }
    std::uint64_t version(int id) const {
        auto it = entries_.find(id);
        return it == entries_.end() ? 0 : it->second.version;
    }

private:
    struct Entry {
        Image image;
        std::uint64_t version = 0;
    };
    std::map<int, Entry> entries_;
    std::map<std::string, int> names_;
    int next_ = 1;
};

// One textured, tinted rectangle in screen pixels (origin bottom left). Texture coordinates
// run from the picture's bottom left (0, 0) to its top right (1, 1), so the defaults show it
// upright; uvMin goes to the min corner.
struct Quad2D {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec4 color{1.0f};
    int texture = 0;  // 0: plain colour
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
};

// The 2D layer of a frame: the UI fills it in the draw phase, the renderer draws it over
// the 3D scene in order, then it is cleared for the next frame.
class Canvas2D {
public:
    void add(const Quad2D& quad) { quads_.push_back(quad); }
    void clear() { quads_.clear(); }
    const std::vector<Quad2D>& quads() const { return quads_; }
    TextureStore& textures() { return textures_; }
    const TextureStore& textures() const { return textures_; }

private:
    std::vector<Quad2D> quads_;
    TextureStore textures_;
};

}  // namespace hoyo
