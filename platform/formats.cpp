#include "platform/formats.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace th::fmt {

namespace {

const char* const kInfinity = "\xE2\x88\x9E";  // U+221E

// A value rounded to a number of significant digits: digits d1 d2 ... with the point after
// d1 moved by exponent (d1.d2d3... x 10^exponent).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Splits printf's "%.*e" text into sign, digits and exponent.
Decimal parseExponent(const char* p) {
    Decimal d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

// Adds one unit in the last place of a digit string; a carry out of the front grows it.
void increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The value to `count` significant digits, halves away from zero. printf rounds the exact
// binary value half to even, which differs only on an exact tie, so a digit after the kept
// ones that reads 5 is checked against the full expansion (every binary fraction ends in
// decimal: a double needs at most 767 significant digits).
Decimal significant(double v, int count) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", count, v);
    const Decimal longer = parseExponent(buf);
    if (longer.digits.back() != '5') {
        // One digit more than kept, correctly rounded: unless it reads 5, it alone decides
        // which way the kept digits round (0-4 down, 6-9 up), so one printf is enough.
        Decimal d = longer;
        const bool up = d.digits.back() > '5';
        d.digits.pop_back();
        if (up) increment(d.digits);
        if (d.digits.size() > static_cast<size_t>(count)) {  // 9.96 -> 10.0: one digit longer
            d.digits.pop_back();
            ++d.exponent;
        }
        return d;
    }
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, v);
    Decimal d = parseExponent(buf);
    char full[840];
    std::snprintf(full, sizeof full, "%.*e", 800, v);
    const Decimal exact = parseExponent(full);
    if (exact.digits.find_first_not_of('0', static_cast<size_t>(count) + 1) != std::string::npos ||
        exact.digits[static_cast<size_t>(count)] != '5')
        return d;
    // An exact tie: keep the first digits and go up one unit, away from zero.
    d.digits = exact.digits.substr(0, static_cast<size_t>(count));
    d.exponent = exact.exponent;
    increment(d.digits);
    if (d.digits.size() > static_cast<size_t>(count)) {  // 9.5 -> 10: one digit longer
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

std::string fixedDecimal(const Decimal& d, int decimals) {
    if (decimals < 0) decimals = 0;
    const auto places = static_cast<size_t>(decimals);
    const int intLen = d.exponent + 1;
    std::string whole, frac;
    if (intLen <= 0) {
        whole = "0";
        frac = std::string(static_cast<size_t>(-intLen), '0') + d.digits;
    } else if (static_cast<size_t>(intLen) >= d.digits.size()) {
        whole = d.digits + std::string(static_cast<size_t>(intLen) - d.digits.size(), '0');
    } else {
        whole = d.digits.substr(0, static_cast<size_t>(intLen));
        frac = d.digits.substr(static_cast<size_t>(intLen));
    }
    std::string all = whole;
    if (frac.size() > places) {
        // Halves go away from zero: only the first dropped digit matters.
        const bool up = frac[places] >= '5';
        all += frac.substr(0, places);
        if (up) increment(all);
    } else {
        all += frac + std::string(places - frac.size(), '0');
    }
    std::string intPart = all.substr(0, all.size() - places);
    const size_t nonZero = intPart.find_first_not_of('0');
    intPart = nonZero == std::string::npos ? "0" : intPart.substr(nonZero);
    // A negative value that rounds to zero prints without its sign ("0", not "-0").
    const bool zero = all.find_first_not_of('0') == std::string::npos;
    std::string out = d.negative && !zero ? "-" : "";
    out += intPart;
    if (places > 0) out += "." + all.substr(all.size() - places);
    return out;
}

std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? kInfinity : std::string("-") + kInfinity;
}

std::string fixedDigits(double v, int decimals, int significantDigits) {
    if (!std::isfinite(v)) return nonFinite(v);
    // The rolling coin display formats the same value frame after frame: remember the last few.
    struct Memo {
        double v = 0;
        int decimals = -1, significantDigits = 0;
        std::string text;
    };
    thread_local Memo memo[4];
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Memo& m = memo[(bits ^ (bits >> 29) ^ static_cast<uint64_t>(decimals)) & 3];
    if (m.decimals == decimals && m.significantDigits == significantDigits && std::memcmp(&m.v, &v, sizeof v) == 0)
        return m.text;
    Decimal d = significant(v, significantDigits);
    d.negative = std::signbit(v);
    m = {v, decimals, significantDigits, fixedDecimal(d, decimals)};
    return m.text;
}

}  // namespace

std::string fixed(float v, int decimals) { return fixedDigits(static_cast<double>(v), decimals, 7); }
std::string fixed(double v, int decimals) { return fixedDigits(v, decimals, 15); }

std::string integer(int64_t v) { return std::to_string(v); }

std::string digits2(int64_t v) {
    // The magnitude as unsigned so the most negative value does not overflow.
    const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string s = std::to_string(mag);
    if (s.size() < 2) s.insert(s.begin(), '0');
    return v < 0 ? "-" + s : s;
}

std::string general(float v) {
    if (!std::isfinite(v)) return nonFinite(v);
    Decimal d = significant(static_cast<double>(v), 7);
    d.negative = std::signbit(v) && v != 0;  // negative zero prints "0"
    const size_t last = d.digits.find_last_not_of('0');
    d.digits.resize(last == std::string::npos ? 1 : last + 1);
    if (v == 0) d.exponent = 0;
    std::string out = d.negative ? "-" : "";
    if (d.exponent >= 7 || d.exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        return out + exp;
    }
    if (d.exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    } else if (static_cast<size_t>(d.exponent) + 1 >= d.digits.size()) {
        out += d.digits + std::string(static_cast<size_t>(d.exponent) + 1 - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
               d.digits.substr(static_cast<size_t>(d.exponent) + 1);
    }
    return out;
}

std::string hms(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return digits2(seconds / 3600) + ":" + digits2(seconds / 60 % 60) + ":" + digits2(seconds % 60);
}

}  // namespace th::fmt
