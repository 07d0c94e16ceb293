#include <clocale>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/json/JsonNode.h"

namespace hoyo::test {
namespace {

JsonNode parsed(const std::string& text) {
    std::string error;
    std::optional<JsonNode> node = JsonNode::parse(text, error);
    EXPECT_TRUE(node) << text << ": " << error;
    return node.value_or(JsonNode());
}

// One member of {"v": ...} read every way the replies are read.
struct Reading {
    const char* json;  // the value of "v"
    std::int32_t asInt;
    std::optional<std::string> asString;
    bool asBool;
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
    std::string saved = previous ? previous : "C";
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    JsonNode v = parsed(R"({"a": "7.9", "b": "7,9"})");
    EXPECT_EQ(v.get("a").asInt(), 7);
    EXPECT_EQ(v.get("b").asInt(), 0) << "a comma is not a decimal separator here";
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
    EXPECT_EQ(o.get("absent", JsonNode()).exists(), false);
}

TEST(JsonNode, LookupOnSomethingOtherThanAnObjectGivesTheDefault) {
    for (const char* text : {"[1, 2]", "\"text\"", "3", "null", ""}) {
        JsonNode node = parsed(text);
        EXPECT_EQ(node.get("0", 9).asInt(), 9) << text;
        EXPECT_FALSE(node.get("0").exists()) << text;
    }
}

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
    for (const char* text : {"{", "{\"a\": }", "[1,,2]", "tru", "{'a': 1}", "{} x"}) {
        std::string error;
        EXPECT_FALSE(JsonNode::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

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
        inner = root.get("list").children().at(0);
    }
    EXPECT_EQ(inner.get("id").asString(), "P-1");
    EXPECT_EQ(inner.dump(), R"({"id":"P-1"})");
}

}  // namespace
}  // namespace hoyo::test
