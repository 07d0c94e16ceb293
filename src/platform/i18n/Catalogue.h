#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace hoyo {

// One language's messages, read from a GNU gettext .mo file (what msgfmt makes of a
// po/<language>.po). Our own reader, because glibc's gettext() shows nothing but the
// msgids when the process locale is "C" or the locale is not installed.
class Catalogue {
public:
    // Files larger than this are refused: ours are a few kilobytes.
    static constexpr std::size_t kMaxBytes = 1u << 20;

    Catalogue() = default;

    // Reads `file`. A missing, unreadable or malformed file gives an empty catalogue (every
    // text stays its msgid) and one error line naming the file and what is wrong in it.
    static Catalogue read(const std::filesystem::path& file);
    // Parses the bytes of a .mo file; on failure returns false with `error` saying why.
    static bool parse(std::string_view bytes, Catalogue& out, std::string& error);

    // The translation of `msgid`, or `msgid` itself when the catalogue has none.
    std::string_view translate(std::string_view msgid) const;
    bool has(std::string_view msgid) const { return messages_.find(msgid) != messages_.end(); }
    std::size_t size() const { return messages_.size(); }
    bool empty() const { return messages_.empty(); }
    // msgid to translation, for tools and tests that walk the whole catalogue.
    const std::map<std::string, std::string, std::less<>>& messages() const { return messages_; }

private:
    std::map<std::string, std::string, std::less<>> messages_;
};

}  // namespace hoyo
