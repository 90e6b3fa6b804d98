// Tests of the big-number text arithmetic and its display form, including refused inputs.
#include "engine/core/Debug.h"
#include "game/foundation/PrintBigInteger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pellix::Util::PrintBigInteger;

// Checks arithmetic on whole numbers held as decimal text, their multiplication by float factors
// and their short display form. Most cases are tables of inputs and expected texts, picked around
// the 64-bit limit, sign changes and truncation. The fixture redirects the debug log into a list,
// because bad input is reported there rather than thrown. Tests of valid input therefore end by
// checking that the list is empty, and the test of refused input expects one message per call.
class PrintBigIntegerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        // The line arrives as a view, so it is stored as a string of its own that lasts beyond the
        // call.
        engine::Debug::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed.
        engine::Debug::SetSink({});
        engine::Debug::SetEcho(true);
    }

    std::vector<std::string> log;
};

const std::string kHuge = "123456789012345678901234567890";  // beyond 64 bits

TEST_F(PrintBigIntegerTest, ArithmeticIsExactBeyondSixtyFourBits) {
    EXPECT_EQ(PrintBigInteger::Compare("5", "7"), -1);
    // Leading zeros do not count, and minus zero equals zero.
    EXPECT_EQ(PrintBigInteger::Compare("007", "7"), 0);
    EXPECT_EQ(PrintBigInteger::Compare(kHuge, "-" + kHuge), 1);
    EXPECT_EQ(PrintBigInteger::Compare("-0", "0"), 0);

    EXPECT_EQ(PrintBigInteger::Add("99999999999999999999", "1"), "100000000000000000000");
    EXPECT_EQ(PrintBigInteger::Add(kHuge, kHuge), "246913578024691357802469135780");
    EXPECT_EQ(PrintBigInteger::Add("-15", "0010"), "-5");
    // 18446744073709551616 is 2^64, so the borrow crosses the 64-bit limit. The product of 2^32
    // with itself below reaches the same number from the other side.
    EXPECT_EQ(PrintBigInteger::Subtract("18446744073709551616", "1"), "18446744073709551615");
    EXPECT_EQ(PrintBigInteger::Subtract("3", "10"), "-7");
    EXPECT_EQ(PrintBigInteger::Multiple("4294967296", "4294967296"), "18446744073709551616");
    EXPECT_EQ(PrintBigInteger::Multiple("-3", "0"), "0");

    // Division truncates toward zero; the remainder has the sign of a.
    EXPECT_EQ(PrintBigInteger::Divide("7", "2"), "3");
    EXPECT_EQ(PrintBigInteger::Divide("-7", "2"), "-3");
    EXPECT_EQ(PrintBigInteger::Divide("7", "-2"), "-3");
    // Quotient and remainder fit together: -3 * 2 + -1 = -7, and for the next line -3 * -2 + 1 =
    // 7.
    EXPECT_EQ(PrintBigInteger::Remainder("-7", "2"), "-1");
    EXPECT_EQ(PrintBigInteger::Remainder("7", "-2"), "1");
    EXPECT_EQ(PrintBigInteger::Divide("18446744073709551616", "65536"), "281474976710656");

    EXPECT_EQ(PrintBigInteger::Pow("2", 64), "18446744073709551616");
    EXPECT_EQ(PrintBigInteger::Pow("-3", 3), "-27");
    EXPECT_EQ(PrintBigInteger::Pow("12345", 0), "1");
    EXPECT_EQ(PrintBigInteger::Pow("-1", 2000000000), "1");  // small base, huge exponent: cheap and fine
    EXPECT_TRUE(log.empty());
}

TEST_F(PrintBigIntegerTest, AddOfAListAppendsZeroToIt) {
    std::vector<std::string> empty;
    EXPECT_EQ(PrintBigInteger::Add(empty), "0");
    EXPECT_EQ(empty, (std::vector<std::string>{"0"}));

    std::vector<std::string> amounts{kHuge, "-30", "5"};
    // The sum is kHuge - 30 + 5, which is 25 less: the ending 890 becomes 865. The appended "0"
    // does not change the sum, but a caller who uses the list again finds it one entry longer.
    EXPECT_EQ(PrintBigInteger::Add(amounts), "123456789012345678901234567865");
    EXPECT_EQ(amounts, (std::vector<std::string>{kHuge, "-30", "5", "0"}));
}

TEST_F(PrintBigIntegerTest, FactorsKeepTwoDecimals) {
    struct Case {
        const char* a;
        float m;
        const char* product;
    };
    // The factor is first cut to whole hundredths, then the product is divided by 100 and
    // truncated. For 10 x 0.333 that is 10 * 33 / 100 = 3.3, giving 3; for 999 x 0.019 it is 999 *
    // 1 / 100 = 9.99, giving 9.
    const Case cases[] = {
        {"1000", 1.5f, "1500"},
        {"10", 0.333f, "3"},
        {"100", 0.29f, "29"},  // 0.29f * 100 in float is 29, not 28.99...
        {"999", 0.019f, "9"},  // floor(1.9) = 1 hundredth
        {"-7", 0.5f, "-3"},    // truncated toward zero
        {"7", -0.5f, "-3"},
        {"18446744073709551616", 2.0f, "36893488147419103232"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PrintBigInteger::Multiple(test.a, test.m), test.product) << test.a << " x " << test.m;
    }

    // Two levels at 110 hundredths: 1000 * 110^2 / 100^2 = 1210.
    EXPECT_EQ(PrintBigInteger::Leveling("1000", 1.1f, 2), "1210");
    EXPECT_EQ(PrintBigInteger::Leveling("1000", 1.15f, 3), "1520");  // 1000 * 115^3 / 100^3 = 1520.875
    // 1.999 is cut to 199 hundredths and not rounded up to 2, so the result is 1990.
    EXPECT_EQ(PrintBigInteger::Leveling("1000", 1.999f, 1), "1990");
    EXPECT_EQ(PrintBigInteger::Leveling("777", 3.0f, 0), "777");
    EXPECT_EQ(PrintBigInteger::Leveling("100", 10.0f, 40), "1" + std::string(42, '0'));
    // Thirteen groups of three digits are dropped from the 43, which leaves 1000 and the
    // thirteenth letter, m.
    EXPECT_EQ(PrintBigInteger::ParseLeveling("100", 10.0f, 40), "1000m");  // 43 digits
    EXPECT_TRUE(log.empty());
}

TEST_F(PrintBigIntegerTest, ParseShowsTwoToFourDigitsWithALetterUnit) {
    struct Case {
        std::string a;
        std::string shown;
    };
    // Groups of three digits are dropped until at most four remain, and the number of groups picks
    // the letter. 1234567 loses one group and shows 1234a; 12345678 must lose two and shows 12b.
    // Dropped digits are cut, not rounded, so 99999 is 99a. The 80-digit case loses 26 groups and
    // reaches z, the 83-digit case loses 27.
    const Case cases[] = {
        {"0", "0"},
        {"9999", "9999"},
        {"-123456789", "-123456789"},  // below 10000: unchanged
        {"00042", "42"},
        {"10000", "10a"},
        {"99999", "99a"},
        {"1234567", "1234a"},
        {"12345678", "12b"},
        {"9999999999", "9999b"},
        {"10000000000", "10c"},
        {"1" + std::string(79, '0'), "10z"},
        {"1" + std::string(82, '0'), "10{"},  // past 'z' the unit is the next character code
    };
    for (const Case& test : cases) EXPECT_EQ(PrintBigInteger::Parse(test.a), test.shown) << test.a;
    EXPECT_TRUE(log.empty());
}

// Bad input never throws: one message naming the operation and the text, and "0" (Compare: 0).
TEST_F(PrintBigIntegerTest, RefusedInputIsReportedAndGivesZero) {
    struct Case {
        // Lambdas without captures convert to this plain function pointer, so one table can hold
        // calls with different argument types.
        std::string (*operation)();
        const char* named;  // what the message must mention
    };
    // An empty text, a space, a plus sign, a lone minus, a fraction and an exponent are all
    // refused as numbers, while "-0" is read and counts as a zero divisor. 1e38f is a valid float,
    // but a hundred times it exceeds the float range. ParseLeveling reports under the name
    // Leveling. Compare returns an int, so it is turned into text to fit the table.
    const Case cases[] = {
        {[] { return PrintBigInteger::Add("12a", "1"); }, "Add: \"12a\" is not a decimal integer"},
        {[] { return PrintBigInteger::Subtract("1", ""); }, "Subtract: \"\""},
        {[] { return PrintBigInteger::Multiple(" 5", "2"); }, "Multiple: \" 5\""},
        {[] { return PrintBigInteger::Multiple("+5", 1.0f); }, "Multiple: \"+5\""},
        {[] { return PrintBigInteger::Multiple("5", 1e38f); }, "Multiple: the factor"},
        {[] { return PrintBigInteger::Divide("5", "0"); }, "Divide: division by zero (\"5\" / \"0\")"},
        {[] { return PrintBigInteger::Divide("5", "-"); }, "Divide: \"-\""},
        {[] { return PrintBigInteger::Remainder("5", "-0"); }, "Remainder: division by zero"},
        {[] { return PrintBigInteger::Pow("1.5", 2); }, "Pow: \"1.5\""},
        {[] { return PrintBigInteger::Pow("10", -1); }, "Pow: the exponent -1 is negative"},
        {[] { return PrintBigInteger::Pow("10", 1000000); }, "Pow: the power 1000000"},
        {[] { return PrintBigInteger::Leveling("x", 1.1f, 2); }, "Leveling: \"x\""},
        {[] { return PrintBigInteger::Leveling("5", 1.1f, 5000000); }, "Leveling: the power"},
        {[] { return PrintBigInteger::ParseLeveling("5", 1.1f, -2); }, "Leveling: the exponent -2"},
        {[] { return PrintBigInteger::Parse("ten thousand"); }, "Parse: \"ten thousand\""},
        {[] { return std::to_string(PrintBigInteger::Compare("1", "1e3")); }, "Compare: \"1e3\""},
    };
    for (const Case& test : cases) {
        // Cleared for each case so that the count of one below belongs to this call alone.
        log.clear();
        EXPECT_EQ(test.operation(), "0") << test.named;
        ASSERT_EQ(log.size(), 1u) << test.named;
        EXPECT_NE(log[0].find(std::string("PrintBigInteger.") + test.named), std::string::npos) << log[0];
    }

    std::vector<std::string> list{"1", "two"};
    log.clear();
    EXPECT_EQ(PrintBigInteger::Add(list), "0");
    // The "0" is appended even when an entry is refused, so the list grows from 2 to 3.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(log.size(), 1u);

    log.clear();
    PrintBigInteger::Add(std::string(5000, '7') + "x", "1");  // a long bad text is cut short in the message
    ASSERT_EQ(log.size(), 1u);
    EXPECT_LT(log[0].size(), 200u);
}

}  // namespace
