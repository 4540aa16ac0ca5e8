// Picking and filling the game's texts (core/texts.hpp).
#include "core/texts.hpp"

#include <array>
#include <cstdint>

#include "core/main_script.hpp"

namespace th {

namespace {

// Every text one after another, each ended by a NUL (a row's Russian, its English, the next
// row's…), and where each begins: half the bytes of a table of pointers in the shipped module.
#define TH_TEXT_DATA(name, ru, en) ru "\0" en "\0"
constexpr char kTextData[] = TH_TEXTS(TH_TEXT_DATA);
#undef TH_TEXT_DATA
static_assert(sizeof kTextData <= 65536, "the texts' starts are 16-bit");

constexpr std::array<uint16_t, 2 * kTextCount> kStarts = [] {
    std::array<uint16_t, 2 * kTextCount> starts{};
    std::size_t k = 1;
    for (std::size_t i = 0; i + 1 < sizeof kTextData && k < starts.size(); ++i)
        if (kTextData[i] == '\0') starts[k++] = static_cast<uint16_t>(i + 1);
    return starts;
}();

}  // namespace

const char* textFor(bool russian, Text t) {
    return kTextData + kStarts[2 * static_cast<std::size_t>(t) + (russian ? 0 : 1)];
}

const char* text(Text t, std::string_view language) { return textFor(russianTexts(language), t); }

std::string fillText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t n = i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}'
                                  ? static_cast<std::size_t>(pattern[i + 1] - '1')
                                  : values.size();
        if (n < values.size()) {
            out += values.begin()[n];
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Out of line, so a label's text costs a call rather than a copy of the language test.
const char* MainScript::text(Text t) const { return th::text(t, Language); }

}  // namespace th
