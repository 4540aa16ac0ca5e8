// The table of the game's texts: every row in both languages with the same places for values,
// the places filled in one pass, and the languages that get the Russian texts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/texts.hpp"

namespace th {
namespace {

std::set<std::string> placesIn(std::string_view s) {
    std::set<std::string> places;
    for (size_t at = s.find('{'); at != std::string_view::npos; at = s.find('{', at + 1))
        places.insert(std::string(s.substr(at, 3)));
    return places;
}

TEST(Texts, EveryRowHasBothLanguagesWithTheSamePlaces) {
    struct Row {
        const char* name;
        const char* ru;
        const char* en;
    };
#define TH_TEXT_ROW(name, ru, en) {#name, ru, en},
    const Row rows[] = {TH_TEXTS(TH_TEXT_ROW)};
#undef TH_TEXT_ROW
    ASSERT_EQ(std::size(rows), kTextCount);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_STRNE(r.ru, "");
        EXPECT_STRNE(r.en, "");
        EXPECT_EQ(placesIn(r.ru), placesIn(r.en));
        EXPECT_STREQ(text(static_cast<Text>(i), "ru"), r.ru);
        EXPECT_STREQ(text(static_cast<Text>(i), "en"), r.en);
    }
}

TEST(Texts, FillTextFillsEachPlaceOnceAndLeavesTheRest) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* filled;
    };
    const Case cases[] = {
        {"{1} Spins", {"3"}, "3 Spins"},
        {"Level {1} · coins: {2}", {"7", "12.3K"}, "Level 7 · coins: 12.3K"},
        {"{2} after {1}", {"a", "b"}, "b after a"},
        {"{1}", {"{2}"}, "{2}"},                // a value is not read as a place
        {"{1} and {3}", {"x"}, "x and {3}"},    // a place without a value stays
        {"no places {", {"x"}, "no places {"},  // a brace at the end
        {"{0} {a}", {"x"}, "{0} {a}"},          // not places
    };
    for (const Case& c : cases) EXPECT_EQ(fillText(c.pattern, c.values), c.filled) << c.pattern;
}

TEST(Texts, RussianOnRussianBelarusianAndUkrainianDevices) {
    for (const char* code : {"ru", "be", "uk"}) EXPECT_TRUE(russianDevice(code)) << code;
    for (const char* code : {"en", "de", "kk", "r", "", "ru-RU", "RU"}) EXPECT_FALSE(russianDevice(code)) << code;
    EXPECT_TRUE(russianTexts("ru"));
    EXPECT_FALSE(russianTexts("be")) << "the game's Language is ru once the device is one of the three";
    EXPECT_FALSE(russianTexts("en"));
}

}  // namespace
}  // namespace th
