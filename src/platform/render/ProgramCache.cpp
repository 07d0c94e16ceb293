/*
 * Keeps linked GL programs on disk as driver binaries and turns them back into programs. A caller
 * derives a key from both sources, tries to load it, and on 0 compiles, links and stores the
 * result under the same key. The constructor asks the driver whether it offers binary formats at
 * all; without one, loading and storing return at once.
 */
#include "platform/render/ProgramCache.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

// A stored binary: this tag, the driver's format and the byte count, then the bytes.
constexpr std::array<char, 8> kTag{'H', 'O', 'Y', 'O', 'P', 'R', 'G', '1'};
// Written and read as raw memory, so its layout is the file format: 8 + 4 + 4 bytes without
// padding, in the machine's byte order. A changed layout needs a new tag.
struct Header {
    std::array<char, 8> tag;
    std::uint32_t format;
    std::uint32_t length;
};

// glGetString gives null on failure, which a string_view must not be built from.
std::string_view glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    usable_ = formats > 0;
}

std::string ProgramCache::keyOf(std::string_view vertexSource, std::string_view fragmentSource) {
    // FNV-1a: stable across builds and runs, which std::hash does not promise.
    std::uint64_t hash = 1469598103934665603ull;
    auto add = [&](std::string_view text) {
        for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        // Without it the pairs "ab", "c" and "a", "bc" would hash alike.
        hash = (hash ^ 0xFFu) * 1099511628211ull;  // a separator no text holds
    };
    // The driver's strings are part of the key, so after a driver update the lookup goes to
    // another file name.
    add(glText(GL_VENDOR));
    add(glText(GL_RENDERER));
    add(glText(GL_VERSION));
    add(vertexSource);
    add(fragmentSource);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key(16, '0');
    // The low four bits come out first, so the digits are filled from the right; small hashes keep
    // their leading zeros.
    for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = kDigits[hash & 0xFu];
    return key;
}

bool ProgramCache::formatSupported(GLenum format) const {
    GLint count = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
    std::vector<GLint> formats(static_cast<std::size_t>(count > 0 ? count : 0));
    if (!formats.empty()) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
    for (GLint f : formats)
        if (static_cast<GLenum>(f) == format) return true;
    return false;
}

GLuint ProgramCache::load(const std::string& key) {
    if (!usable_) return 0;
    std::ifstream in(fileOf(key), std::ios::binary);
    if (!in) return 0;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.tag != kTag) return 0;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A length that differs means a cut or overlong file. The format is checked first because
    // glProgramBinary raises a GL error for one the driver does not list.
    if (bytes.size() != header.length || bytes.empty() || !formatSupported(header.format)) return 0;
    GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // The driver may refuse even a listed format; the link status is its verdict.
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    ++loads_;
    return program;
}

void ProgramCache::store(const std::string& key, GLuint program) {
    if (!usable_) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> bytes(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data());
    if (written <= 0) return;
    // The length is what the driver wrote, not what it announced, since load compares it with the
    // bytes that follow.
    Header header{kTag, format, static_cast<std::uint32_t>(written)};
    // Written beside and renamed over, so a run stopped half-way leaves no torn binary; the
    // process id keeps two runs on one data folder from writing the same partial file.
    std::filesystem::path file = fileOf(key), partial = file;
    partial += "." + std::to_string(::getpid()) + ".part";
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(bytes.data(), written);
    out.close();
    // Tested after close, which flushes the last bytes. Stream errors stick, so this one test
    // covers the open, both writes and the close.
    bool kept = static_cast<bool>(out);
    if (kept) {
        std::filesystem::rename(partial, file, ec);
        kept = !ec;
    }
    if (kept) return;
    std::filesystem::remove(partial, ec);
    if (!warned_)
        Log::warning(str("render: cannot keep compiled programs in ", folder_.string(), "; they are compiled at every start"));
    warned_ = true;
}

}  // namespace hoyo
