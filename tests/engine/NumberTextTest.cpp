// Numbers a person types are read one way: plain decimal, within a range, with a reason when they are not.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/NumberText.h"

namespace rf {
namespace {

// Checks ReadWholeNumber over the range -10 to 100, where both ends count as inside, then over
// uint64_t. A refusal is one of two kinds: text of the wrong form "is not a whole number", while
// well-formed digits past an end are "outside", even when they are too many for an int, as in
// 99999999999.
TEST(NumberText, WholeNumbersArePlainDecimalWithinTheirRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
        // On an accepted row this is only the message printed when the value differs; on a refused
        // row it is a fragment that the reason must contain.
        const char* says;
    } cases[] = {
        {"0", true, 0, ""},
        {"10", true, 10, ""},
        {"010", true, 10, "decimal, not octal"},
        {"-10", true, -10, ""},
        {"100", true, 100, "the top of the range"},
        {"101", false, 0, "'101' is outside -10 to 100"},
        {"-11", false, 0, "'-11' is outside -10 to 100"},
        {"0x10", false, 0, "'0x10' is not a whole number (-10 to 100)"},
        {"+5", false, 0, "is not a whole number"},
        {" 5", false, 0, "is not a whole number"},
        {"5 ", false, 0, "is not a whole number"},
        {"2.5", false, 0, "is not a whole number"},
        {"1e2", false, 0, "is not a whole number"},
        {"", false, 0, "is not a whole number"},
        {"-", false, 0, "is not a whole number"},
        {"99999999999", false, 0, "is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Lies outside -10 to 100, so no accepted row can produce it and any write made during a
        // refusal shows up.
        int value = 12345;
        std::string why;
        EXPECT_EQ(ReadWholeNumber(c.text, -10, 100, value, why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.says;
        } else {
            EXPECT_EQ(value, 12345) << "a refused text leaves the value alone";
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        }
    }
    // Unsigned: the whole range, and a minus sign is out of it rather than wrapped round.
    uint64_t seed = 0;
    std::string why;
    const uint64_t top = std::numeric_limits<uint64_t>::max();
    EXPECT_TRUE(ReadWholeNumber<uint64_t>("18446744073709551615", 0, top, seed, why));
    EXPECT_EQ(seed, top);
    EXPECT_FALSE(ReadWholeNumber<uint64_t>("-1", 0, top, seed, why));
    EXPECT_NE(why.find("'-1' is outside 0 to 18446744073709551615"), std::string::npos) << why;
    // One more than the largest uint64_t. It must be refused as out of range, not wrapped round to
    // 0.
    EXPECT_FALSE(ReadWholeNumber<uint64_t>("18446744073709551616", 0, top, seed, why));
    EXPECT_NE(why.find("is outside"), std::string::npos) << why;
}

// Runs ReadDecimalNumber over 0 to 3600, both ends included. Digits on one side of the point are
// enough (".25", "2."), but a lone point is refused, as are signs, exponents, hex, a decimal comma
// and the words inf and nan.
TEST(NumberText, DecimalNumbersTakeAFractionButNoOtherForm) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0", true, 0},       {"1.5", true, 1.5},  {".25", true, 0.25},     {"2.", true, 2},
        {"3600", true, 3600}, {"0.0", true, 0},    {"3600.0001", false, 0}, {"-0.5", false, 0},
        {"0x10", false, 0},   {"1e3", false, 0},   {"inf", false, 0},       {"nan", false, 0},
        {".", false, 0},      {"1.2.3", false, 0}, {"+1", false, 0},        {"1,5", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Below the range, so a single comparison after the call covers both outcomes: the parsed
        // value, or this one untouched.
        double value = -7;
        std::string why;
        EXPECT_EQ(ReadDecimalNumber(c.text, 0, 3600, value, why), c.ok) << why;
        EXPECT_EQ(value, c.ok ? c.value : -7);
        if (!c.ok) {
            // The quotes are part of the fragment, so the empty text must still appear in its
            // reason, as ''.
            EXPECT_NE(why.find(std::string("'") + c.text + "'"), std::string::npos) << why;
        }
    }
    std::string why;
    double value = 0;
    EXPECT_FALSE(ReadDecimalNumber("0x10", 0, 3600, value, why));
    // Read as hex, 0x10 would be 16 and inside the range, so the reason must speak of the form and
    // not of the range.
    EXPECT_EQ(why, "'0x10' is not a number (0 to 3600)");
    EXPECT_FALSE(ReadDecimalNumber("3601", 0, 3600, value, why));
    EXPECT_EQ(why, "'3601' is outside 0 to 3600");
}

}  // namespace
}  // namespace rf
