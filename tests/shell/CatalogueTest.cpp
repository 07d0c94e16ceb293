/*
 * Checks that the .po files, the texts the sources ask for and the compiled catalogues agree, and
 * that a damaged catalogue leaves the texts in English with one error. Both readers of quoted text
 * go through unescape, so their results compare as plain strings. The later tests change bytes of
 * the good es.mo and load it through the translations folder or parse it directly. That folder is
 * shared by the whole process, so the fixture sets it back.
 */
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/device/DeviceBridge.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/i18n/Catalogue.h"
#include "platform/i18n/Translations.h"
#include "shell/MensajesController.h"

namespace hoyo::test {
namespace {

const std::filesystem::path kSource = HOYO_SOURCE_DIR;

// Binary mode keeps the bytes unchanged, which the .mo offsets need. A file that can't be opened
// gives an empty string, so callers check for content.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Expects the surrounding quotes and drops the first and last character. A backslash followed by n
// or t gives a newline or tab; before anything else it gives that character itself, which covers
// quotes and backslashes.
std::string unescape(const std::string& quoted) {
    std::string out;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            out += quoted[i];
            continue;
        }
        char c = quoted[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

// msgid to msgstr of a .po file, header left out.
std::map<std::string, std::string> readPo(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    std::istringstream in(slurp(file));
    // into points at whichever of id and text was started last, so that continuation lines are
    // added to the right one.
    std::string line, id, text, *into = nullptr;
    auto flush = [&] {
        // The header's msgid is empty, so it is dropped here. A long msgid also starts as "" but
        // has been filled by its continuation lines before the next flush.
        if (!id.empty()) out[id] = text;
        id.clear();
        text.clear();
    };
    while (std::getline(in, line)) {
        if (line.rfind("msgid ", 0) == 0) {
            flush();
            id = unescape(line.substr(6));
            into = &id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            text = unescape(line.substr(7));
            into = &text;
        } else if (!line.empty() && line[0] == '"' && into) {
            *into += unescape(line);
        }
    }
    // An entry is stored when the next msgid begins, so the last one needs this call.
    flush();
    return out;
}

// Collects the numbered placeholders as a set, so a translation may reorder or repeat them: "{1}
// of {0}" matches "{0}: {1}", but leaving one out doesn't.
std::set<std::string> marks(const std::string& text) {
    std::set<std::string> out;
    static const std::regex mark(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// Every tr(world, "literal") in the game's sources.
std::set<std::string> msgidsInSources() {
    std::set<std::string> out;
    // The first argument may be a name or a simple call chain, such as world() or a->b(). The
    // group then takes the literal up to its first unescaped quote. Calls that pass a variable as
    // the text aren't found.
    static const std::regex call(R"re(\btr\(\s*[\w>().-]*\s*,\s*"((?:[^"\\]|\\.)*)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::string code = slurp(entry.path());
        for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it)
            out.insert(unescape('"' + (*it)[1].str() + '"'));
    }
    return out;
}

TEST(CatalogueFiles, BothLanguagesTranslateEveryTextTheCodeAsksFor) {
    const auto en = readPo(kSource / "po" / "en.po");
    const auto es = readPo(kSource / "po" / "es.po");
    ASSERT_FALSE(en.empty());
    for (const auto& [msgid, spanish] : es) EXPECT_TRUE(en.count(msgid)) << "only in es.po: " << msgid;
    for (const auto& [msgid, english] : en) {
        // Fatal, because the lookup on the next line throws if the text is missing.
        ASSERT_TRUE(es.count(msgid)) << "only in en.po: " << msgid;
        const std::string& spanish = es.at(msgid);
        EXPECT_FALSE(english.empty()) << "untranslated in en.po: " << msgid;
        EXPECT_FALSE(spanish.empty()) << "untranslated in es.po: " << msgid;
        EXPECT_EQ(marks(english), marks(msgid)) << "en.po: " << msgid;
        EXPECT_EQ(marks(spanish), marks(msgid)) << "es.po: " << msgid;
        // The build compiled these very files.
        EXPECT_EQ(Translations::catalogue("en").translate(msgid), english);
        EXPECT_EQ(Translations::catalogue("es").translate(msgid), spanish);
    }
    const std::set<std::string> used = msgidsInSources();
    // If the pattern stopped matching, the loop below would have nothing to check and would pass;
    // this count prevents that.
    EXPECT_GT(used.size(), 30u);
    for (const std::string& msgid : used) EXPECT_TRUE(en.count(msgid)) << "not in the catalogues: " << msgid;
}

// The encouragement messages keep their own table of both languages; the catalogue must
// say the same, so a text looked up either way reads alike.
TEST(CatalogueFiles, AgreeWithTheMessagesTable) {
    const Catalogue& es = Translations::catalogue("es");
    for (int k = 1; k < 8; ++k) {
        std::string english = MensajesController::mensaje(k, false);
        EXPECT_EQ(es.translate(english), MensajesController::mensaje(k, true)) << k;
    }
}

// One way to spoil the catalogue file, with a part of the error line it must lead to.
struct Broken {
    const char* name;
    // Makes the file from the good catalogue's bytes; nullptr: no file at all.
    std::string (*make)(std::string good);
    const char* reason;
};

// GoogleTest finds this through the argument's namespace and shows the case by name instead of
// dumping its bytes.
void PrintTo(const Broken& b, std::ostream* out) { *out << b.name; }

// Copying the bytes works at any offset, aligned or not, and uses the machine's own byte order.
// The four bytes must lie inside the string.
void putWord(std::string& bytes, std::size_t at, std::uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
std::uint32_t word(const std::string& bytes, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

class BrokenCatalogue : public ::testing::TestWithParam<Broken> {
protected:
    BrokenCatalogue() {
        folder = std::filesystem::temp_directory_path() / ("hoyo-catalogue-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    ~BrokenCatalogue() override {
        // Without this, later tests in the same process would look for their catalogues in the
        // folder removed below.
        Translations::setFolder(HOYO_BINARY_DIR "/locale");
        std::error_code ec;
        // The form with an error code is used because an exception must not leave a destructor.
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

TEST_P(BrokenCatalogue, LeavesTheEnglishTextsWithOneErrorLine) {
    const Broken& b = GetParam();
    // Read before setFolder is called below, while the folder is still the build's.
    const std::string good = slurp(Translations::folder() / "es.mo");
    ASSERT_GT(good.size(), 100u);
    const std::filesystem::path file = folder / "es.mo";
    if (b.make) std::ofstream(file, std::ios::binary) << b.make(good);
    // For this case a directory takes the place of the file, so the path exists but can't be read
    // as a catalogue.
    if (std::string(b.name) == "folder") std::filesystem::create_directories(file);

    LogCapture log;
    Translations::setFolder(folder);
    World world(WallClock::Mode::Manual);
    // The device asks for Spanish, so English results can only come from the failed load.
    DeviceBridge spanish({{}, "es_ES", "Spanish"}, [](const std::string&) { return std::optional<std::string>(); });
    world.setService<DeviceBridge>(&spanish);
    EXPECT_EQ(tr(world, "PLAY"), "PLAY");
    // Placeholders must still be filled in when there is no translation.
    EXPECT_EQ(tr(world, "GAME {0}", {"2"}), "GAME 2");
    EXPECT_EQ(tr(world, "SETTINGS"), "SETTINGS");

    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << "one line for the run, however many texts are looked up";
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(b.reason), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the texts stay in English"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenCatalogue,
    ::testing::Values(
        Broken{"missing", nullptr, "it cannot be opened"}, Broken{"folder", nullptr, "it is not a regular file"},
        Broken{"empty", [](std::string) { return std::string(); }, "shorter than the 28-byte header"},
        Broken{"text", [](std::string) { return std::string(64, 'x'); }, "magic number"},
        Broken{"swappedMagicOnly",
               [](std::string g) {
                   putWord(g, 0, 0xde120495);  // big-endian magic over little-endian tables
                   return g;
               },
               "tables larger than the file"},
        Broken{"revision",
               [](std::string g) {
                   // The major revision is the upper half of this word, so the 2 is shifted there.
                   putWord(g, 4, 2u << 16);
                   return g;
               },
               "format revision 2"},
        Broken{"count",
               [](std::string g) {
                   // At 8 bytes an entry, each table would need about 134 million bytes.
                   putWord(g, 8, 0x00ffffff);
                   return g;
               },
               "tables larger than the file"},
        Broken{"longString",
               [](std::string g) {
                   // The word at 16 is where the translation table starts. An entry is a length
                   // and an offset of 4 bytes each, so adding 8 skips entry 0.
                   putWord(g, word(g, 16) + 8, 0x7fffffff);  // the length of translation 1
                   return g;
               },
               "string 1 of the translation table"},
        Broken{"noNul",
               [](std::string g) {
                   const std::uint32_t at = word(g, 12) + 8;  // original 1: its length, then its offset
                   // Offset plus length is the byte just after the string, where its closing NUL
                   // stands.
                   g[word(g, at + 4) + word(g, at)] = 'x';
                   return g;
               },
               "string 1 of the original table does not end with a NUL"},
        Broken{"truncated", [](std::string g) { return g.substr(0, g.size() - 12); }, "runs past the end"}));

// The good catalogue, and the byte order a big-endian machine's msgfmt writes.
TEST(Catalogue, ReadsBothByteOrders) {
    const std::string good = slurp(Translations::folder() / "es.mo");
    Catalogue little;
    std::string error;
    ASSERT_TRUE(Catalogue::parse(good, little, error)) << error;
    EXPECT_EQ(little.translate("PLAY"), "JUGAR");
    // A text without a translation comes back as it was given.
    EXPECT_EQ(little.translate("not a msgid"), "not a msgid");

    std::string big = good;
    auto swap = [&](std::size_t at) {
        std::uint32_t v = word(big, at);
        putWord(big, at, __builtin_bswap32(v));
    };
    // Taken from the good copy, since the header words in big no longer read correctly once
    // swapped.
    const std::uint32_t count = word(good, 8), originals = word(good, 12), translations = word(good, 16);
    // The 28-byte header is seven words, the magic number among them, and all are turned round.
    for (std::size_t at = 0; at < 28; at += 4) swap(at);
    // Each table has count entries of two words, hence 2 * count words. The strings are plain
    // bytes and stay as they are.
    for (std::uint32_t i = 0; i < 2 * count; ++i) {
        swap(originals + 4 * i);
        swap(translations + 4 * i);
    }
    Catalogue swapped;
    ASSERT_TRUE(Catalogue::parse(big, swapped, error)) << error;
    EXPECT_EQ(swapped.size(), little.size());
    // The accented letter shows that the text's bytes came through the swapped tables unchanged.
    EXPECT_EQ(swapped.translate("Watch a video to get 3 more shoots."), "Mira un video para conseguir 3 tiros más.");
}

}  // namespace
}  // namespace hoyo::test
