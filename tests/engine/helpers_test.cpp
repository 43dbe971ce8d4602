// The small helpers: random draws, rounding, number text and parsing in every language setting,
// quoting a file's text in a message, moving and interpolating, and the slider's value setter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <set>
#include <string>

#include "platform/math.h"
#include "platform/numbers.h"
#include "platform/quoted.h"
#include "platform/random.h"
#include "platform/trace.h"
#include "platform/ui.h"

namespace {

// ---------------------------------------------------------------- random

TEST(Random, IntegerRangeIncludesTheLowerBoundAndExcludesTheUpper) {
    // A fixed seed makes each run draw the same numbers, so the test cannot fail by chance on one
    // run and pass on the next.
    eng::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Comparing whole sets shows that each of the five values came up, the lower bound included.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.range(5, 5), 5) << "equal bounds give the lower";
    // Reversed bounds also give the first argument.
    EXPECT_EQ(r.range(5, 4), 5);
    EXPECT_EQ(r.range(0, 1), 0);
    // The width of this range, 4294967295, does not fit an int, so subtracting the bounds as ints
    // would overflow.
    int wide = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, RealRangeIncludesBothEnds) {
    eng::Random r(7);
    // Each starts at the opposite end, so the draws pull lo down and hi up.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = r.range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        // This line and the next take separate draws, so lo and hi come from different numbers of
        // the same sequence.
        lo = std::min(lo, r.value01());
        hi = std::max(hi, r.value01());
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.range(4.0f, 4.0f), 4.0f);
}

TEST(Random, PointsInsideTheUnitSphereFillTheBallEvenly) {
    eng::Random r(11);
    int inner = 0;
    eng::Vec3 sum;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        eng::Vec3 p = r.insideUnitSphere();
        // The small allowance is for float rounding in the length.
        ASSERT_LE(p.length(), 1.0f + 1e-6f);
        // Half the radius holds 0.5 * 0.5 * 0.5 = 0.125 of the volume, so about 2500 of the 20000
        // points should count here. Drawing the radius evenly from 0 to 1 would crowd the centre
        // and put about half of them there.
        inner += p.length() <= 0.5f ? 1 : 0;
        sum += p;
    }
    // an eighth of a ball's volume lies within half its radius
    EXPECT_NEAR(static_cast<double>(inner) / kDraws, 0.125, 0.01);
    // The mean of evenly spread points lies near the centre; a draw that favours one side would
    // shift it.
    EXPECT_LT((sum / kDraws).length(), 0.02f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    eng::Random a(42), b(42), c(43);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Eight numbers have been drawn by now, so matching sa[0] shows that nothing of the old state
    // remains.
    a.setSeed(42);
    EXPECT_EQ(a.next(), sa[0]) << "seeding again starts over";
}

TEST(Random, TheSequenceIsFixedOnEveryMachine) {
    // A recorded game replays only if these stay as they are.
    eng::Random r(1);
    std::vector<int> draws;
    draws.reserve(6);
    for (int i = 0; i < 6; ++i) {
        draws.push_back(r.range(0, 1000));
    }
    // Pins both the generator and the way range maps its output to the bounds; a change to either
    // that alters these numbers also alters every replay.
    EXPECT_EQ(draws, (std::vector<int>{394, 331, 147, 248, 166, 974}));
}

// ---------------------------------------------------------------- rounding and number text

TEST(Numbers, RoundingSendsHalvesToTheEvenNeighbour) {
    struct Case {
        double in, out;
    };
    // Exact halves go to the even side, 2.5 to 2 and 3.5 to 4, while 2.4999 and 2.5001 simply go
    // to the nearest. A double still holds 1e15 + 0.5 exactly, so that case is a true half as
    // well.
    for (Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-3.5, -4}, Case{0.5, 0}, Case{1.5, 2},
                   Case{2.4999, 2}, Case{2.5001, 3}, Case{-0.4, 0}, Case{7, 7}, Case{1e15 + 0.5, 1e15}}) {
        EXPECT_EQ(eng::roundHalfEven(c.in), c.out) << c.in;
    }
    EXPECT_EQ(eng::roundHalfEvenToInt(4.5), 4);
    // Values beyond int end at its limits and NaN gives 0; a plain cast of any of these to int
    // would be undefined behaviour.
    EXPECT_EQ(eng::roundHalfEvenToInt(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(eng::roundHalfEvenToInt(-1e20), std::numeric_limits<int>::min());
    EXPECT_EQ(eng::roundHalfEvenToInt(std::nan("")), 0);
}

// One input with the text expected from formatNoDecimals and from formatGrouped.
struct TextCase {
    double in;
    const char* noDecimals;
    const char* grouped;
};

TEST(Numbers, TextWithoutDecimalsRoundsHalvesAwayFromZeroAndGroupsByThree) {
    // Halves go the other way than in roundHalfEven: 2.5 becomes "3" here and 2 there. Rounding
    // comes before grouping, so 1234.5 turns into 1235 and then "1,235", and -0.4 loses its sign
    // along with its digits.
    for (TextCase c : {TextCase{2.5, "3", "3"}, TextCase{-2.5, "-3", "-3"}, TextCase{0.4, "0", "0"},
                       TextCase{-0.4, "0", "0"}, TextCase{999, "999", "999"}, TextCase{1000, "1000", "1,000"},
                       TextCase{12345, "12345", "12,345"}, TextCase{1234.5, "1235", "1,235"},
                       TextCase{-1234567, "-1234567", "-1,234,567"}, TextCase{0, "0", "0"}}) {
        EXPECT_EQ(eng::formatNoDecimals(c.in), c.noDecimals) << c.in;
        EXPECT_EQ(eng::formatGrouped(c.in), c.grouped) << c.in;
    }
}

TEST(Numbers, ShortestTextReadsBackAsTheSameFloat) {
    EXPECT_EQ(eng::formatShortest(1), "1");
    EXPECT_EQ(eng::formatShortest(0.5f), "0.5");
    EXPECT_EQ(eng::formatShortest(0.1f), "0.1");
    EXPECT_EQ(eng::formatShortest(-2.25f), "-2.25");
    EXPECT_EQ(eng::formatShortest(2048), "2048");
    // One third has no finite decimal form, yet its text must read back as exactly the same float,
    // hence the comparison without a tolerance.
    for (float v : {1.0f / 3, 123.456f, 1e-3f}) {
        EXPECT_EQ(eng::parseFloat(eng::formatShortest(v)), v);
    }
}

TEST(Numbers, ParsingTakesPlainDecimalTextOnly) {
    struct IntCase {
        const char* text;
        std::optional<int32_t> value;
    };
    // Blanks around the number and one leading sign are accepted, but the whole text must be used
    // up, so "12a" and "1.5" give nothing instead of 12 and 1. One past either limit of int32_t
    // would not fit: 2147483648 is refused, not cut to the maximum. The lowest value is spelled as
    // a subtraction because 2147483648 does not fit an int literal.
    for (IntCase c : {IntCase{"42", 42}, IntCase{" -7 ", -7}, IntCase{"+3", 3}, IntCase{"007", 7},
                      IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", -2147483647 - 1},
                      IntCase{"2147483648", std::nullopt}, IntCase{"99999999999999999999", std::nullopt},
                      IntCase{"", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"1.5", std::nullopt},
                      IntCase{"1,000", std::nullopt}, IntCase{"12a", std::nullopt},
                      IntCase{"- 1", std::nullopt}, IntCase{"0x10", std::nullopt}}) {
        EXPECT_EQ(eng::parseInt(c.text), c.value) << '"' << c.text << '"';
    }
    struct FloatCase {
        const char* text;
        std::optional<float> value;
    };
    // An exponent needs digits: "1e" is refused although its start reads as 1. The words "inf" and
    // "nan" are refused too, so they cannot bring a non-finite value in.
    for (FloatCase c :
         {FloatCase{"1.5", 1.5f}, FloatCase{"-0.25", -0.25f}, FloatCase{".5", 0.5f}, FloatCase{" 2 ", 2.0f},
          FloatCase{"1e3", 1000.0f}, FloatCase{"1,5", std::nullopt}, FloatCase{"1.5.2", std::nullopt},
          FloatCase{"inf", std::nullopt}, FloatCase{"nan", std::nullopt}, FloatCase{"", std::nullopt},
          FloatCase{"+-1", std::nullopt}, FloatCase{"1e", std::nullopt}}) {
        EXPECT_EQ(eng::parseFloat(c.text), c.value) << '"' << c.text << '"';
    }
    // counts and seeds: what a person types, nothing that wraps or saturates
    struct WholeCase {
        const char* text;
        std::optional<uint64_t> value;
    };
    // Stricter than parseInt, which takes a plus sign and blanks around the number. The largest
    // accepted value is the top of uint64_t, and one more gives nothing.
    for (WholeCase c :
         {WholeCase{"0", 0}, WholeCase{"16", 16}, WholeCase{"007", 7},
          WholeCase{"18446744073709551615", 18446744073709551615u},
          WholeCase{"18446744073709551616", std::nullopt}, WholeCase{"-1", std::nullopt},
          WholeCase{"+1", std::nullopt}, WholeCase{"0x10", std::nullopt}, WholeCase{"1e3", std::nullopt},
          WholeCase{" 1", std::nullopt}, WholeCase{"", std::nullopt}}) {
        EXPECT_EQ(eng::parseWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Quoted, FileTextInAMessageCannotActOnTheTerminalOrFloodIt) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Return, newline and tab get their short escapes, other control bytes and those outside ASCII
    // two hex digits. The quote and the backslash are escaped too, so the shown text cannot be
    // mistaken for the closing quote or an escape. Forty characters still fit whole; a longer text
    // is cut there, with the dots after the closing quote.
    const Case cases[] = {
        {"jump", "'jump'"},
        {"", "''"},
        {"\x1b[2J\r\n\t\x07\x7f", "'\\x1b[2J\\r\\n\\t\\x07\\x7f'"},
        {"it's a \\ path", "'it\\'s a \\\\ path'"},
        {"caf\xc3\xa9 \x9b", "'caf\\xc3\\xa9 \\x9b'"}, // no byte outside ASCII reaches the terminal
        {std::string(40, 'x'), "'" + std::string(40, 'x') + "'"},
        {std::string(1 << 20, 'x'), "'" + std::string(40, 'x') + "'..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::quoted(c.text), c.shown) << c.shown;
    }
    // The second argument replaces the default limit of 40.
    EXPECT_EQ(eng::quoted("abcdef", 3), "'abc'...");
}

// A language setting that writes one and a half as "1,5" and groups thousands with ".".
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // A single character with the value 3, not the digit: groups of three, repeated to the left.
    std::string do_grouping() const override { return "\3"; }
};

// Switches both the C locale and the global C++ locale, which hold for the whole process, and puts
// both back after each test.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A null name only asks. The answer is copied into a string because a later setlocale call
        // may overwrite the buffer it points to.
        previousC_ = std::setlocale(LC_ALL, nullptr);
        previous_ = std::locale();
        // a real German setting where the machine has one; the C++ one is set either way
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            // A null result means the machine lacks that locale and nothing was changed, so the
            // next name is tried; cLocale_ stays empty if none fits.
            if (std::setlocale(LC_ALL, name) != nullptr) {
                cLocale_ = name;
                break;
            }
        }
        // The new locale takes ownership of the facet and deletes it, so there is no delete here.
        std::locale::global(std::locale(std::locale(), new CommaDecimals));
    }
    void TearDown() override {
        // Making a named C++ locale global also sets the C locale, so the C one is restored after
        // it.
        std::locale::global(previous_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    std::string cLocale_;

private:
    std::string previousC_;
    std::locale previous_;
};

TEST_F(DecimalCommaLocale, NumbersAreReadAndWrittenInTheOneFixedFormat) {
    if (cLocale_.empty()) {
        // Only leaves a note in the test report; the checks below still run.
        RecordProperty("note", "no decimal-comma C locale on this machine; checked the C++ one only");
    }
    EXPECT_EQ(eng::parseFloat("1.5"), 1.5f);
    EXPECT_EQ(eng::parseFloat("1,5"), std::nullopt);
    // With "." grouping thousands this could pass for 1000; it must be refused as it is in any
    // other setting.
    EXPECT_EQ(eng::parseInt("1.000"), std::nullopt);
    EXPECT_EQ(eng::formatShortest(0.5f), "0.5");
    EXPECT_EQ(eng::formatNoDecimals(1234.5), "1235");
    EXPECT_EQ(eng::formatGrouped(1234567), "1,234,567");
    eng::TraceEvent e;
    e.t = 12.5;
    e.frame = 750;
    e.kind = "sound";
    e.fields = {{"clip", "crash"}, {"volume", eng::formatShortest(0.5f)}};
    // A decimal comma in the time or the volume would break the JSON. The time gets four decimals,
    // 12.5 becoming 12.5000, and the volume stands without quotes.
    EXPECT_EQ(eng::Trace::toJsonLine(e),
              R"({"t":12.5000,"frame":750,"kind":"sound","clip":"crash","volume":0.5})");
}

// ---------------------------------------------------------------- moving and interpolating

TEST(Motion, MoveTowardsNeverOvershoots) {
    eng::Vec3 from{0, 0, 0}, to{3, 4, 0};
    // The distance is 5, so a step of 1 covers a fifth of the way: (3, 4) / 5 = (0.6, 0.8).
    EXPECT_EQ(eng::moveTowards(from, to, 1), (eng::Vec3{0.6f, 0.8f, 0}));
    EXPECT_EQ(eng::moveTowards(from, to, 5), to);
    EXPECT_EQ(eng::moveTowards(from, to, 50), to);
    // With no distance left there is no direction, and dividing by the length would give NaN.
    EXPECT_EQ(eng::moveTowards(to, to, 1), to);
}

TEST(Motion, LerpClampsItsFraction) {
    EXPECT_EQ(eng::lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(eng::lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(eng::lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(eng::lerp(eng::Vec3{0, 0, 0}, eng::Vec3{2, 2, 2}, 1.5f), (eng::Vec3{2, 2, 2}));
}

TEST(Motion, SlerpTurnsAboutTheOrigin) {
    // Lengths 2 and 4 meet at 3, and directions of 0 and 90 degrees at 45. A straight lerp would
    // give (1, 2), whose length is only about 2.24.
    eng::Vec3 half = eng::slerp({2, 0, 0}, {0, 4, 0}, 0.5f);
    EXPECT_NEAR(half.length(), 3, 1e-5) << "the length goes linearly";
    EXPECT_NEAR(std::atan2(half.y, half.x) * eng::kRadToDeg, 45, 1e-3) << "the direction by angle";
    // A fraction above 1 stops at the end point.
    eng::Vec3 end = eng::slerp({2, 0, 0}, {0, 4, 0}, 3.0f);
    EXPECT_NEAR(end.y, 4, 1e-5);
    EXPECT_NEAR(end.x, 0, 1e-5);
    // Opposite vectors fix no plane to turn in, so only the length is checked, not the direction.
    // A straight lerp would be at the origin here.
    eng::Vec3 back = eng::slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(back.length(), 1, 1e-5) << "opposite directions still turn, never through the origin";
}

// ---------------------------------------------------------------- slider

TEST(Slider, SetValueClampsAndNotifiesOnlyOnChange) {
    eng::Slider s;
    s.minValue = 0;
    s.maxValue = 10;
    std::vector<float> told;
    s.AddListener([&](float v) { told.push_back(v); });
    s.setValue(5);
    s.setValue(5);
    s.setValue(20);
    s.setValue(30);
    s.setValue(-1);
    EXPECT_EQ(s.value(), 0);
    // The second 5 changes nothing, 20 is clamped to 10, 30 is clamped to the same 10 and stays
    // silent, and -1 ends at 0: five calls, three notifications.
    EXPECT_THAT(told, ::testing::ElementsAre(5, 10, 0));
    s.wholeNumbers = true;
    // Rounds to 2 and, coming from 0, gives the fourth notification.
    s.setValue(2.4f);
    EXPECT_EQ(s.value(), 2);
    s.setValue(2.2f);
    EXPECT_EQ(told.size(), 4u) << "2.2 rounds to the value it already has";
}

TEST(Slider, WholeNumbersRoundHalvesToTheEvenNeighbour) {
    eng::Slider s;
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    // The same slider is used throughout, so each value is set on top of the one before. The last
    // case lies just past a half and goes up to 1, where 0.5 itself went down to 0.
    for (auto [set, shown] :
         {std::pair{0.5f, 0.0f}, {1.5f, 2.0f}, {2.5f, 2.0f}, {3.5f, 4.0f}, {0.51f, 1.0f}}) {
        s.setValue(set);
        EXPECT_EQ(s.value(), shown) << set;
    }
}

} // namespace
