/*
 * Checks how script text is validated before a run: the number tests, the argument checker built
 * by expect(), and the engine commands' own limits as parse() reports them. The number tests are
 * compared with the standard conversions, so that accepted text cannot throw later. The script
 * tests register the engine commands on a new Automation and go through parse() alone; no command
 * is run. Errors come back as text with the line and argument number, and the tests pin that
 * wording.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Automation.h"

namespace hoyo::test {
namespace {

using namespace std::string_literals;

// What the checks accept is exactly what the commands' conversions take without throwing:
// a std::out_of_range from std::stof in the middle of a run would abort the game.
TEST(AutomationNumbers, AcceptOnlyWhatTheConversionsTake) {
    struct Case {
        std::string text;
        bool number;
        bool integer;
    };

    // The float edges decide most of the exponent rows: the largest float is about 3.4028e38, so
    // 3.4e38 passes and 3.5e38 does not, and the smallest normal one is about 1.1755e-38, so
    // 1.2e-38 passes and 1e-38 does not. 2147483648 is one past the largest int and stays a number
    // without being an integer. In "\0001"s the octal escape takes three digits, so the text is a
    // NUL followed by the character 1.
    const Case cases[] = {
        {"0", true, true},
        {"-0", true, true},
        {"+7", true, true},
        {"1.5", true, false},
        {"3.4e38", true, false},
        {"-3.4e38", true, false},
        {"3.5e38", false, false},
        {"1e300", false, false},
        {"-1e300", false, false},
        {"1e-40", false, false},  // a float subnormal: std::stof throws on it too
        {"1e-38", false, false},
        {"1.2e-38", true, false},
        {"nan", false, false},
        {"inf", false, false},
        {"-infinity", false, false},
        {"2147483647", true, true},
        {"2147483648", true, false},
        {"-2147483648", true, true},
        {"-2147483649", true, false},
        {"99999999999", true, false},
        {"99999999999999999999", true, false},
        {"1e", false, false},
        {"", false, false},
        {"1.0f", false, false},
        {"12abc", false, false},
        {"\0"s, false, false},  // the C conversions stop at a NUL byte; std::stof then throws
        {"\0001"s, false, false},
        {"5\0x"s, false, false},
    };
    for (const Case& c : cases) {
        // PrintToString escapes the NUL bytes, so a failing row can still be told apart in the
        // message.
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Automation::isNumber(c.text), c.number);
        EXPECT_EQ(Automation::isInt(c.text), c.integer);
        // Ties the table to the library: a row marked as accepted by mistake would fail here, on
        // the conversion itself.
        if (Automation::isNumber(c.text)) {
            EXPECT_NO_THROW(std::stof(c.text));
            EXPECT_NO_THROW(std::stod(c.text));
        }
        if (Automation::isInt(c.text)) {
            EXPECT_NO_THROW(std::stoi(c.text));
        }
    }
}

class EngineScriptCheck : public testing::Test {
protected:
    // The commands have to be registered before parse() can check their arguments; each test gets
    // its own fixture and so its own registration.
    EngineScriptCheck() { addEngineCommands(automation); }
    Automation automation;
};

// Each bad line comes second, after a good one, so the line number is checked too.
TEST_F(EngineScriptCheck, BadNumbersAreLineErrorsBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The rows also fix which message wins. 99999999999 does not fit an int and gets the integer
    // range message, while 2000000000 fits and is refused by the limit of 5184000. 1e400 is
    // reported against the limit of 86400, while 1e-45 lies inside the limits and is refused for
    // its size as a float. For "clock +1e300" the plus sign is not part of the quoted argument.
    const Case cases[] = {
        {"frames 99999999999", "line 2: frames argument 1 is beyond the range of an integer: 99999999999"},
        {"frames 2000000000", "line 2: frames argument 1 must be from 0 to 5184000: 2000000000"},
        {"frames -1", "line 2: frames argument 1 must be from 0 to 5184000: -1"},
        {"frames 1.5", "line 2: frames argument 1 must be an integer: 1.5"},
        {"seconds nan", "line 2: seconds argument 1 must be a finite number: nan"},
        {"seconds inf", "line 2: seconds argument 1 must be a finite number: inf"},
        {"seconds -inf", "line 2: seconds argument 1 must be a finite number: -inf"},
        {"seconds 1e9", "line 2: seconds argument 1 must be from 0 to 86400: 1e9"},
        {"seconds 1e400", "line 2: seconds argument 1 must be from 0 to 86400: 1e400"},
        {"seconds 1e-45", "line 2: seconds argument 1 is too large or too close to 0 for a float: 1e-45"},
        {"seconds -2", "line 2: seconds argument 1 must be from 0 to 86400: -2"},
        {"clock SET 1e300", "line 2: clock argument 2 must be from 0 to 253402300799: 1e300"},
        {"clock SET -5", "line 2: clock argument 2 must be from 0 to 253402300799: -5"},
        {"clock SET nan", "line 2: clock argument 2 must be a finite number: nan"},
        {"clock +1e300", "line 2: clock argument 1 must be from 0 to 253402300799: 1e300"},
        {"clock +inf", "line 2: clock argument 1 must be a finite number: inf"},
        {"clock LATER", "line 2: clock expects SET T or +S"},
        {"pref-set a 99999999999", "line 2: pref-set argument 2 is beyond the range of an integer: 99999999999"},
        {"pref-set a -2147483649", "line 2: pref-set argument 2 is beyond the range of an integer: -2147483649"},
        {"pref-set a 1e3", "line 2: pref-set argument 2 must be an integer: 1e3"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(automation.parse(std::string("frames 1\n") + c.line + "\nquit\n", error)) << c.line;
        // Compares the start of the error only, so further text may follow the expected message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.line << "\n" << error;
    }
    // A NUL byte in a number once passed the check and made std::stoi throw in the run.
    for (std::string line : {"frames \0"s, "frames 5\0"s, "seconds \0"s, "pref-set a \0007"s}) {
        std::string error;
        EXPECT_FALSE(automation.parse("frames 1\n" + line + "\n", error)) << testing::PrintToString(line);
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

// Both ends of each range are inclusive: the smallest and largest values pass here, while the test
// above refuses values outside them.
TEST_F(EngineScriptCheck, TheBoundsThemselvesAreAccepted) {
    const char* script =
        "frames 0\n"
        "frames 5184000\n"
        "seconds 0\n"
        "seconds 1.5\n"
        "seconds 86400\n"
        "clock SET 0\n"
        "clock SET 1700000000\n"
        "clock SET 253402300799\n"
        "clock +30\n"
        "clock +0.5\n"
        "pref-set a -2147483648\n"
        "pref-set b 2147483647\n";
    std::string error;
    auto lines = automation.parse(script, error);
    ASSERT_TRUE(lines) << error;
    // One parsed entry for each of the twelve script lines.
    EXPECT_EQ(lines->size(), 12u);
}

TEST(AutomationExpect, BoundsApplyToIntsAndNumbers) {
    // expect() returns a checker that gives an empty string when the arguments fit. The "word"
    // slot accepts "x", so it is not compared literally, but it does count towards the three
    // arguments required.
    auto check = Automation::expect({Automation::intIn(1, 60), Automation::numberIn(-1.5, 1.5), "word"});
    EXPECT_EQ(check({"1", "-1.5", "x"}), "");
    EXPECT_EQ(check({"60", "1.5", "x"}), "");
    EXPECT_EQ(check({"0", "0", "x"}), "argument 1 must be from 1 to 60: 0");
    EXPECT_EQ(check({"61", "0", "x"}), "argument 1 must be from 1 to 60: 61");
    EXPECT_EQ(check({"5", "1.5000001", "x"}), "argument 2 must be from -1.5 to 1.5: 1.5000001");
    EXPECT_EQ(check({"5", "0"}), "expects 3 argument(s), got 2");
}

}  // namespace
}  // namespace hoyo::test
