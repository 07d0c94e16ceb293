/*
 * Pins down how JsonNode converts values, looks up members and refuses bad text. Most tests go
 * through parsed, which fails the test if the text does not parse, and then read the node. Two
 * tables drive the parameterised suites: one fixes what a value gives through asInt, asString,
 * asBool and count, the other runs awkward text against small size and depth limits and looks for
 * a piece of the error message.
 */
#include <clocale>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/json/JsonNode.h"
#include "support/HostileReplies.h"

namespace hoyo::test {
namespace {

// Uses EXPECT because gtest's fatal assertions cannot stand in a function that returns a value.
// After a failure the caller gets a node that does not exist and can carry on.
JsonNode parsed(const std::string& text) {
    std::string error;
    std::optional<JsonNode> node = JsonNode::parse(text, error);
    EXPECT_TRUE(node) << text << ": " << error;
    return node.value_or(JsonNode());
}

// One member of {"v": ...} read every way the replies are read.
struct Reading {
    // Pasted into the object as raw JSON, so a string value has to bring its own quotes.
    const char* json;  // the value of "v"
    std::int32_t asInt;
    // nullopt is what null gives; an empty JSON string gives an empty string instead.
    std::optional<std::string> asString;
    bool asBool;
    // Elements of an array or members of an object; scalars have 0.
    std::size_t count;
};

class JsonReadings : public ::testing::TestWithParam<Reading> {};

TEST_P(JsonReadings, ReadsAsTheRepliesNeed) {
    const Reading& r = GetParam();
    JsonNode v = parsed(std::string("{\"v\": ") + r.json + "}").get("v");
    ASSERT_TRUE(v.exists());
    EXPECT_EQ(v.asInt(), r.asInt);
    EXPECT_EQ(v.asString(), r.asString);
    EXPECT_EQ(v.asBool(), r.asBool);
    EXPECT_EQ(v.count(), r.count);
}

// Fractions are cut towards zero (7.9 gives 7, -7.9 gives -7) and large values stop at the 32-bit
// limits. A string counts as a number only if all of it is one, apart from blanks around it: " 45
// " gives 45, "12abc" gives 0. As a bool, only null, false, the empty string and the word false in
// a string are false here, so 0, "no" and [] are true. 1e12 is held as a floating-point number and
// so prints with ".0", while -99999999999 keeps its digits.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonReadings,
    ::testing::Values(
        Reading{"45", 45, "45", true, 0}, Reading{"\"45\"", 45, "45", true, 0}, Reading{"7.9", 7, "7.9", true, 0},
        Reading{"\"7.9\"", 7, "7.9", true, 0}, Reading{"-7.9", -7, "-7.9", true, 0},
        Reading{"\"-7.9\"", -7, "-7.9", true, 0}, Reading{"\"abc\"", 0, "abc", true, 0},
        Reading{"\"12abc\"", 0, "12abc", true, 0}, Reading{"\"1e3\"", 1000, "1e3", true, 0},
        Reading{"\" 45 \"", 45, " 45 ", true, 0}, Reading{"\"+12\"", 12, "+12", true, 0},
        Reading{"\"\"", 0, "", false, 0}, Reading{"null", 0, std::nullopt, false, 0},
        Reading{"true", 0, "true", true, 0}, Reading{"false", 0, "false", false, 0},
        Reading{"\"TRUE\"", 0, "TRUE", true, 0}, Reading{"\"False\"", 0, "False", false, 0},
        Reading{"\"no\"", 0, "no", true, 0}, Reading{"0", 0, "0", true, 0}, Reading{"1", 1, "1", true, 0},
        Reading{"\"nan\"", 0, "nan", true, 0}, Reading{"\"inf\"", 0, "inf", true, 0},
        Reading{"1e12", 2147483647, "1000000000000.0", true, 0},
        Reading{"-99999999999", -2147483647 - 1, "-99999999999", true, 0},
        Reading{"[1, 2, 3]", 0, "[1,2,3]", true, 3}, Reading{"{\"a\": 1, \"b\": 2}", 0, "{\"a\":1,\"b\":2}", true, 2},
        Reading{"[]", 0, "[]", true, 0}));

TEST(JsonNode, NumbersReadTheSameUnderACommaDecimalLocale) {
    // Only meaningful where such a locale is installed; the reading must not follow it.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text that the returned pointer
    // refers to.
    std::string saved = previous ? previous : "C";
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    JsonNode v = parsed(R"({"a": "7.9", "b": "7,9"})");
    EXPECT_EQ(v.get("a").asInt(), 7);
    EXPECT_EQ(v.get("b").asInt(), 0) << "a comma is not a decimal separator here";
    // The locale belongs to the whole process, so leaving it switched would affect later tests.
    // The EXPECT checks above do not return early, so this line is reached even when they fail.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched) GTEST_LOG_(INFO) << "no comma-decimal locale installed; checked under the C locale only";
}

TEST(JsonNode, LookupIsExactAndFallsBackOnlyWhenTheKeyIsAbsent) {
    JsonNode o = parsed(R"({"Key": 5, "n": null})");
    EXPECT_EQ(o.get("Key", 1).asInt(), 5);
    EXPECT_EQ(o.get("key", 1).asInt(), 1) << "case-sensitive";
    EXPECT_FALSE(o.get("key").exists()) << "no default gives no node";
    JsonNode n = o.get("n", 60);
    EXPECT_TRUE(n.isNull()) << "a present null is a null node, not the default";
    EXPECT_EQ(n.asInt(), 0);
    EXPECT_EQ(o.get("absent", "quorlan").asString(), "quorlan");
    EXPECT_EQ(o.get("absent", false).asBool(), false);
    // Passing a node that does not exist as the default gives the same result as passing no
    // default.
    EXPECT_EQ(o.get("absent", JsonNode()).exists(), false);
}

TEST(JsonNode, LookupOnSomethingOtherThanAnObjectGivesTheDefault) {
    // The array shows that "0" is not taken as an index, and the empty text that a blank reply can
    // be searched like any other.
    for (const char* text : {"[1, 2]", "\"text\"", "3", "null", ""}) {
        JsonNode node = parsed(text);
        EXPECT_EQ(node.get("0", 9).asInt(), 9) << text;
        EXPECT_FALSE(node.get("0").exists()) << text;
    }
}

// A default-constructed node is not the same as a JSON null: exists() is false here but true for a
// parsed null.
TEST(JsonNode, NoNodeReadsAsNothing) {
    JsonNode none;
    EXPECT_FALSE(none.exists());
    EXPECT_EQ(none.asInt(), 0);
    EXPECT_EQ(none.asString(), std::nullopt);
    EXPECT_FALSE(none.asBool());
    EXPECT_EQ(none.count(), 0u);
    EXPECT_TRUE(none.children().empty());
    EXPECT_EQ(none.dump(), "");
}

TEST(JsonNode, ChildrenComeInDocumentOrder) {
    JsonNode object = parsed(R"({"z": "first", "a": "second", "m": "third"})");
    std::string seen;
    // Sorting by the keys z, a and m would give "second third first" instead.
    for (const JsonNode& child : object.children()) seen += *child.asString() + " ";
    EXPECT_EQ(seen, "first second third ") << "member values in insertion order, not sorted by key";

    JsonNode array = parsed(R"([3, "x", null])");
    auto elements = array.children();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].asInt(), 3);
    EXPECT_EQ(elements[1].asString(), "x");
    EXPECT_TRUE(elements[2].isNull());
}

TEST(JsonNode, ParseReportsMalformedTextInsteadOfThrowing) {
    // The last text holds a complete object followed by more, so parse has to check that nothing
    // but the document is there.
    for (const char* text : {"{", "{\"a\": }", "[1,,2]", "tru", "{'a': 1}", "{} x"}) {
        std::string error;
        EXPECT_FALSE(JsonNode::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A blank text counts as null, not as an error, so callers can read an empty reply without a
// special case.
TEST(JsonNode, EmptyTextParsesToANodeWithoutChildren) {
    for (const char* text : {"", "  \n"}) {
        JsonNode node = parsed(text);
        EXPECT_TRUE(node.exists());
        EXPECT_TRUE(node.isNull());
        EXPECT_EQ(node.count(), 0u);
    }
}

TEST(JsonNode, NodesOutliveTheNodeTheyCameFrom) {
    JsonNode inner;
    {
        JsonNode root = parsed(R"({"list": [{"id": "P-1"}]})");
        // The node is taken out of a temporary list, and root dies at the end of this block, so
        // inner must own or share the data it reads.
        inner = root.get("list").children().at(0);
    }
    EXPECT_EQ(inner.get("id").asString(), "P-1");
    EXPECT_EQ(inner.dump(), R"({"id":"P-1"})");
}

// Text from a server we do not control: the limits hold while parsing, whatever the shape.
struct LimitCase {
    const char* name;
    std::string text;
    // A piece of the expected message, not all of it.
    const char* error;  // empty: parses
};

class JsonLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(JsonLimits, AreEnforcedWhileParsing) {
    const LimitCase& c = GetParam();
    std::string error;
    // The limits are 4096 bytes and 8 levels, small enough for short cases to reach them.
    std::optional<JsonNode> node = JsonNode::parse(c.text, error, {4096, 8});
    if (std::string(c.error).empty()) {
        EXPECT_TRUE(node) << c.name << ": " << error;
    } else {
        EXPECT_FALSE(node) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// Both limits are inclusive: 4094 characters and two quotes make 4096 bytes and parse, one more
// makes 4097 and fails. The 4000 open brackets fit the size limit, so it is the depth that stops
// them. The 5000 blanks fail on size although blank text otherwise parses.
INSTANTIATE_TEST_SUITE_P(
    Hostile, JsonLimits,
    ::testing::Values(LimitCase{"arrays at the depth limit", hostile::nested(8), ""},
                      LimitCase{"arrays one past it", hostile::nested(9), "nested deeper than 8 levels"},
                      LimitCase{"objects one past it", hostile::nested(9, "1", '{'), "nested deeper than 8 levels"},
                      LimitCase{"unclosed and far too deep", std::string(4000, '['), "nested deeper than 8 levels"},
                      LimitCase{"text at the size limit", "\"" + std::string(4094, 'x') + "\"", ""},
                      LimitCase{"text one byte over", "\"" + std::string(4095, 'x') + "\"", "larger than 4096 bytes"},
                      LimitCase{"blanks over the limit", std::string(5000, ' '), "larger than 4096 bytes"},
                      LimitCase{"a number beyond any double", "[1e999]", "out of range"},
                      LimitCase{"invalid UTF-8", "\"\xC3\x28\"", "invalid UTF-8"},
                      LimitCase{"an overlong encoding", "\"\xC0\xAF\"", "invalid UTF-8"},
                      LimitCase{"an encoded surrogate", "\"\xED\xA0\x80\"", "invalid UTF-8"},
                      LimitCase{"a lone low surrogate escape", R"("\udc00")", "lone low surrogate"},
                      LimitCase{"a high surrogate escape alone", R"("\ud83d")", "lacks its low surrogate"},
                      LimitCase{"a raw control character", "\"a\nb\"", "must be escaped"},
                      LimitCase{"a truncated escape", R"("\u12")", "four hex digits"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) {
        std::string name;
        // gtest allows only letters, digits and underscores in these names, so "text one byte
        // over" becomes text_one_byte_over. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(JsonNode, TheDefaultLimitsRefuseAHundredThousandLevelsWithoutRecursing) {
    std::string error;
    // One call per level could exhaust the stack at this depth, so the parser has to give up as
    // soon as it passes level 64.
    EXPECT_FALSE(JsonNode::parse(hostile::nested(100000), error));
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
    EXPECT_TRUE(JsonNode::parse(hostile::nested(64), error)) << error;
}

TEST(JsonNode, StringsDecodeEscapesAndKeepUtf8) {
    JsonNode s = parsed(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20ac\ud83d\ude00", "añ€😀"])");
    auto items = s.children();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].asString(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(items[1].asString(), "é€😀");
    EXPECT_EQ(items[2].asString(), "añ€😀");
    // The slash and the characters beyond ASCII come out unescaped, while quotes, backslashes and
    // control characters are escaped again.
    EXPECT_EQ(s.dump(), R"(["\"\\/\b\f\n\r\t","é€😀","añ€😀"])") << "dumped the way it reads back";
}

TEST(JsonNode, AKeyGivenTwiceCountsOnceWithTheValueGivenLast) {
    // Small objects and large ones take different paths to find repeated keys.
    for (int filler : {0, 40}) {
        std::string text = R"({"a": 1, "b": 2)";
        for (int i = 0; i < filler; ++i) text += ", \"k" + std::to_string(i) + "\": 0";
        text += R"(, "a": 3})";
        JsonNode o = parsed(text);
        EXPECT_EQ(o.get("a").asInt(), 3) << filler;
        // The keys are a, b and the fillers, so 2 or 42; the repeated a adds nothing.
        EXPECT_EQ(o.count(), 2u + static_cast<std::size_t>(filler));
        EXPECT_EQ(o.children().size(), o.count());
        // The first a is dropped and the last one keeps its place at the end, which leaves b, with
        // 2, in front.
        EXPECT_EQ(o.children().front().asInt(), 2) << "the shadowed member is not iterated";
    }
}

TEST(JsonNode, NumbersBeyondTheirTypesReadSafely) {
    // The 30-digit integer does not fit an integer type and becomes a floating-point number: asInt
    // stops at the 32-bit maximum and asString shows a rounded form. Small values switch to an
    // exponent between 0.0001 and 0.00001.
    JsonNode n = parsed(R"([1e-999, 123456789012345678901234567890, -0, 1e300, 0.0001, 0.00001])");
    auto items = n.children();
    EXPECT_EQ(items[0].asInt(), 0) << "an underflow is zero";
    EXPECT_EQ(items[1].asInt(), 2147483647);
    EXPECT_EQ(items[1].asString(), "1.2345678901234568e+29");
    EXPECT_EQ(items[2].asString(), "0");
    EXPECT_EQ(items[3].asString(), "1e+300");
    EXPECT_EQ(items[4].asString(), "0.0001");
    EXPECT_EQ(items[5].asString(), "1e-05");
}

TEST(JsonNode, ManyKeysParseInOnePass) {
    // Cuts off the first and last characters, leaving the object inside.
    JsonNode reply = parsed(hostile::manyKeys().substr(1, hostile::manyKeys().size() - 2));
    // Comparing each new key with all earlier ones would take over a billion comparisons at 50000
    // keys, hence the need for a faster check for repeats.
    EXPECT_GT(reply.get("unused").count(), 50000u);
    EXPECT_EQ(reply.get("unused").get("k777").asInt(), 777);
    EXPECT_EQ(reply.get("categories").count(), 1u);
}

}  // namespace
}  // namespace hoyo::test
