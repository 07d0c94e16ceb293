/*
 * Reads a compiled gettext .mo file into a table from English text to translation. read() loads
 * the bytes and parse() checks the header, sets the byte order and then takes each pair of strings
 * through tableString(), which tests bounds before it reads. A failure at any point yields an
 * empty catalogue, and translate() then gives back the text it was asked for.
 */
#include "platform/i18n/Catalogue.h"

#include <cstdint>

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

namespace hoyo {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// The same four bytes as they read when the file was written in the opposite byte order.
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kHeaderBytes = 28;

std::uint32_t swapped(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// The file in the byte order its magic number says.
class Words {
public:
    explicit Words(std::string_view bytes) : bytes_(bytes) {}
    // Builds the value from single bytes, low byte first, so the host's own byte order does not
    // matter. The casts to unsigned char stop bytes from 0x80 up from being sign-extended. The
    // caller must make sure that offset + 4 lies within the file.
    std::uint32_t at(std::size_t offset) const {
        std::uint32_t v = static_cast<unsigned char>(bytes_[offset]) |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + 1])) << 8 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + 2])) << 16 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + 3])) << 24;
        return swap_ ? swapped(v) : v;
    }
    void setSwap(bool swap) { swap_ = swap; }

private:
    std::string_view bytes_;
    bool swap_ = false;
};

// String `index` of the table at `table`: a length and an offset, then that many bytes
// followed by a NUL inside the file.
bool tableString(std::string_view bytes, const Words& words, std::uint64_t table, std::uint32_t index,
                 const char* tableName, std::string_view& out, std::string& error) {
    // Done in 64 bits: the largest index times 8 would wrap in 32 bits and pass the bounds test.
    const std::uint64_t entry = table + 8ull * index;
    if (entry + 8 > bytes.size()) {
        error = str("entry ", index, " of the ", tableName, " table lies past the end of the file");
        return false;
    }
    const std::uint64_t length = words.at(static_cast<std::size_t>(entry));
    const std::uint64_t offset = words.at(static_cast<std::size_t>(entry + 4));
    // The extra 1 is for the NUL: a string of length 5 at offset 100 needs a file of at least 106
    // bytes.
    if (offset + length + 1 > bytes.size()) {
        error = str("string ", index, " of the ", tableName, " table (offset ", offset, ", length ", length,
                    ") runs past the end of the file (", bytes.size(), " bytes)");
        return false;
    }
    if (bytes[static_cast<std::size_t>(offset + length)] != '\0') {
        error = str("string ", index, " of the ", tableName, " table does not end with a NUL byte");
        return false;
    }
    out = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    return true;
}

}  // namespace

bool Catalogue::parse(std::string_view bytes, Catalogue& out, std::string& error) {
    if (bytes.size() < kHeaderBytes) {
        // The error texts are sentence parts that read() puts after "is not used because".
        error = str("it is ", bytes.size(), " bytes long, shorter than the ", kHeaderBytes, "-byte header");
        return false;
    }
    Words words(bytes);
    // Read before the byte order is set, so it is compared in low-byte-first form with both
    // constants.
    const std::uint32_t magic = words.at(0);
    if (magic != kMagic && magic != kMagicSwapped) {
        error = "it does not start with the magic number of a .mo file";
        return false;
    }
    words.setSwap(magic == kMagicSwapped);
    const std::uint32_t revision = words.at(4);
    // The upper 16 bits hold the major revision and the lower 16 the minor one, which is ignored:
    // 0x00010001 counts as 1 and is accepted.
    if ((revision >> 16) > 1) {
        error = str("its format revision ", revision >> 16, " is not one we read (0 or 1)");
        return false;
    }
    const std::uint32_t count = words.at(8);
    const std::uint64_t originals = words.at(12);
    const std::uint64_t translations = words.at(16);
    // Bounds the count before the loop: with one message and a table at offset 28, the file must
    // have at least 36 bytes.
    if (originals + 8ull * count > bytes.size() || translations + 8ull * count > bytes.size()) {
        error = str("its ", count, " messages need tables larger than the file (", bytes.size(), " bytes)");
        return false;
    }
    // Filled separately, so out stays unchanged when a later string turns out to be bad.
    Catalogue result;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view msgid, msgstr;
        if (!tableString(bytes, words, originals, i, "original", msgid, error) ||
            !tableString(bytes, words, translations, i, "translation", msgstr, error))
            return false;
        if (msgid.empty()) continue;  // the header entry
        // A plural entry holds its forms NUL-separated; our texts have no plurals, so the
        // first form of each side is kept.
        msgid = msgid.substr(0, msgid.find('\0'));
        msgstr = msgstr.substr(0, msgstr.find('\0'));
        // An untranslated entry is left out, so translate() falls back to the original instead of
        // showing an empty text.
        if (!msgstr.empty()) result.messages_.emplace(std::string(msgid), std::string(msgstr));
    }
    out = std::move(result);
    return true;
}

Catalogue Catalogue::read(const std::filesystem::path& file) {
    std::string error;
    Catalogue catalogue;
    std::optional<std::string> bytes = readRegularFile(file, kMaxBytes, error);
    // parse() runs only if the file could be read, so error holds the reason from whichever step
    // failed.
    if (!bytes || !parse(*bytes, catalogue, error))
        Log::error(str("Catalogue: \"", file.string(), "\" is not used because ", error,
                       "; the texts stay in English"));
    return catalogue;
}

// The result is a view, either of the caller's own text or of a string in this catalogue, so it
// must not outlive the one it points into.
std::string_view Catalogue::translate(std::string_view msgid) const {
    auto it = messages_.find(msgid);
    return it == messages_.end() ? msgid : std::string_view(it->second);
}

}  // namespace hoyo
