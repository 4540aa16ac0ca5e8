/*
 * Checks the functions that turn numbers into display text against tables of inputs and exact
 * expected strings. Floating-point values are first rounded to the digits their type can carry,
 * seven for float and fifteen for double, and then to the requested decimals, with ties going away
 * from zero at both steps. Many rows sit on such a tie or just beside one, so a change to either
 * step shows up as a wrong last digit.
 */
#include "platform/formats.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace th::fmt {
namespace {

// Infinity prints as a symbol with a plain minus in front when negative, while NaN prints as a
// word; the decimals asked for add nothing to either.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FloatCase {
    float v;
    // A negative count acts as zero: 12 with -1 gives "12".
    int decimals;
    const char* want;
};

// The two roundings can differ from a single one. 1.05f is stored just below 1.05, so one step
// would give 1.0, but seven digits make it 1.050000 and the tie then goes up to 1.1. Digits past
// the seventh are filled with zeros: 10647465 becomes 1064747 followed by a 0.
constexpr FloatCase kFixedFloat[] = {
    {2.25f, 1, "2.3"},
    {1.25f, 1, "1.3"},
    {-2.25f, 1, "-2.3"},
    {1.05f, 1, "1.1"},  // 1.04999995 exactly, 1.050000 to 7 digits
    {0.95f, 1, "1.0"},
    {0.05f, 1, "0.1"},
    {1.0005f, 3, "1.001"},
    {0.005f, 2, "0.01"},
    {123.456f, 2, "123.46"},
    {1.5f, 3, "1.500"},
    {1000.0f, 1, "1000.0"},
    {999.5f, 0, "1000"},
    {0.4f, 0, "0"},
    {0.5f, 0, "1"},
    {-0.5f, 0, "-1"},
    {1.5f, 0, "2"},
    {2.5f, 0, "3"},
    {-0.4f, 0, "0"},  // a negative value that rounds to zero loses its sign
    {-0.04f, 1, "0.0"},
    {-0.0f, 1, "0.0"},
    {0.0f, 0, "0"},
    {0.0f, 1, "0.0"},
    {1e-10f, 1, "0.0"},
    {0.001f, 2, "0.00"},
    {999999.94f, 1, "999999.9"},
    {999999.94f, 0, "1000000"},
    {9999999.0f, 1, "9999999.0"},
    {16777217.0f, 0, "16777220"},  // the float is 16777216, seven digits keep 1677722
    {3e9f, 1, "3000000000.0"},
    {3.402823e38f, 0, "340282300000000000000000000000000000000"},
    {12.0f, -1, "12"},
    // The eighth significant digit is an exact 5: the seven-digit step goes away from zero.
    {1039766.5f, 0, "1039767"},
    {-1039766.5f, 0, "-1039767"},
    {100453.25f, 1, "100453.3"},
    {8258860.5f, 1, "8258861.0"},
    {10647465.0f, 0, "10647470"},
    {kNaN, 1, "NaN"},
    {kInf, 1, "\xE2\x88\x9E"},
    {-kInf, 0, "-\xE2\x88\x9E"},
};

TEST(Formats, FixedFloat) {
    for (const auto& c : kFixedFloat)
        EXPECT_EQ(fixed(c.v, c.decimals), c.want) << "value " << c.v << " decimals " << c.decimals;
    // The short forms fix the decimals at one and zero and round the same way.
    EXPECT_EQ(f1(2.25f), "2.3");
    EXPECT_EQ(f0(999.5f), "1000");
}

struct DoubleCase {
    double v;
    int decimals;
    const char* want;
};

// Same scheme with fifteen digits. 0.1 + 0.2 is stored slightly above 0.3; fifteen digits drop
// that excess, and the sixteenth decimal asked for is a plain zero.
constexpr DoubleCase kFixedDouble[] = {
    {2.25, 1, "2.3"},
    {1.005, 2, "1.01"},  // 1.00499999999999989..., 1.00500000000000 to 15 digits
    {0.125, 2, "0.13"},
    {-0.125, 2, "-0.13"},
    {-0.001, 2, "0.00"},
    {-0.4000000059604645, 0, "0"},
    {140737488355328.5, 0, "140737488355329"},   // 2^47 + 0.5: a tie at the sixteenth digit
    {999999999999999.5, 0, "1000000000000000"},  // a tie that carries into a sixteenth digit
    {123456789.123456789, 3, "123456789.123"},
    {1e21, 0, "1000000000000000000000"},
    {0.1 + 0.2, 16, "0.3000000000000000"},
    {0.0, 2, "0.00"},
    {std::numeric_limits<double>::quiet_NaN(), 1, "NaN"},
    {-std::numeric_limits<double>::infinity(), 1, "-\xE2\x88\x9E"},
};

TEST(Formats, FixedDouble) {
    for (const auto& c : kFixedDouble)
        EXPECT_EQ(fixed(c.v, c.decimals), c.want) << "value " << c.v << " decimals " << c.decimals;
}

struct GeneralCase {
    float v;
    const char* want;
};

// Shortest form of at most seven significant digits, without trailing zeros. Plain notation covers
// 0.0001 up to 9999999; 0.00001 and 1e7 already switch to an exponent, written with a sign and at
// least two digits. 200/3 ends in 6 because the nearest float is about 66.666664, below the true
// quotient.
constexpr GeneralCase kGeneral[] = {
    {10.0f, "10"},
    {12.5f, "12.5"},
    {-12.5f, "-12.5"},
    {0.1f, "0.1"},
    {1.1f, "1.1"},
    {100.0f, "100"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {2228.8125f, "2228.813"},  // exact ties at the eighth digit
    {-2228.8125f, "-2228.813"},
    {82195.125f, "82195.13"},
    {4298074.5f, "4298075"},
    {14266705.0f, "1.426671E+07"},
    {1.0f / 3.0f, "0.3333333"},
    {2.0f / 3.0f, "0.6666667"},
    {200.0f / 3.0f, "66.66666"},
    {123456.7f, "123456.7"},
    {1234567.0f, "1234567"},
    {9999999.0f, "9999999"},
    {1e7f, "1E+07"},
    {12345678.0f, "1.234568E+07"},
    {3.402823e38f, "3.402823E+38"},
    {0.0001f, "0.0001"},
    {0.000123f, "0.000123"},
    {0.00001f, "1E-05"},
    {1.5e-6f, "1.5E-06"},
    {-2.5e-10f, "-2.5E-10"},
    {kNaN, "NaN"},
    {kInf, "\xE2\x88\x9E"},
    {-kInf, "-\xE2\x88\x9E"},
};

TEST(Formats, General) {
    for (const auto& c : kGeneral) EXPECT_EQ(general(c.v), c.want) << "value " << c.v;
}

struct IntCase {
    int64_t v;
    const char* want;
};

TEST(Formats, Integers) {
    constexpr IntCase kInteger[] = {{0, "0"}, {-12, "-12"}, {INT64_MAX, "9223372036854775807"}};
    for (const auto& c : kInteger) EXPECT_EQ(integer(c.v), c.want) << c.v;
    // Pads the digits to two without counting the sign, so -7 gives "-07", and longer numbers are
    // not cut. The smallest int64_t is included because its absolute value does not fit the type,
    // so simple negation would overflow.
    constexpr IntCase kDigits2[] = {{0, "00"},
                                    {7, "07"},
                                    {10, "10"},
                                    {125, "125"},
                                    {-7, "-07"},
                                    {-125, "-125"},
                                    {INT64_MIN, "-9223372036854775808"}};
    for (const auto& c : kDigits2) EXPECT_EQ(digits2(c.v), c.want) << c.v;
    // Hours do not wrap into days: 90000 s is 25 times 3600 and prints as 25:00:00, and a third
    // hour digit appears when needed. Negative time is shown as zero. 3723 splits into 3600 + 2 *
    // 60 + 3.
    constexpr IntCase kHms[] = {{0, "00:00:00"},     {59, "00:00:59"},    {90, "00:01:30"},      {3723, "01:02:03"},
                                {86399, "23:59:59"}, {90000, "25:00:00"}, {360000, "100:00:00"}, {-5, "00:00:00"}};
    for (const auto& c : kHms) EXPECT_EQ(hms(c.v), c.want) << c.v;
}

}  // namespace
}  // namespace th::fmt
