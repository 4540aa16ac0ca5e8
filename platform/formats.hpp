#pragma once
// Number texts, formatted the way an en-US .NET runtime formats them: point as decimal
// separator, no thousands separators. Fixed-point formats first take the float to 7 significant
// digits, then round to the decimals asked for, both steps with halves away from zero on the exact
// value (2.25f -> "2.3", 999.5f -> "1000", 1039766.5f -> "1039767"), which is not what printf
// does. A negative value that rounds to zero prints without its sign ("0", "0.0").
#include <cstdint>
#include <string>

namespace th::fmt {

std::string fixed(float v, int decimals);  // "F1", "F0", ...
inline std::string f1(float v) { return fixed(v, 1); }
inline std::string f0(float v) { return fixed(v, 0); }
std::string fixed(double v, int decimals);  // the same for doubles, 15 significant digits
std::string integer(int64_t v);             // "-12"
std::string digits2(int64_t v);             // "07", "125", "-07"
std::string general(float v);               // up to 7 significant digits, "1.5", "1E+07"
std::string hms(int64_t seconds);           // "01:02:03", hours not wrapped

}  // namespace th::fmt
