#include "hosts/web/host_texts.hpp"

#include "core/texts.hpp"

namespace th::web {

namespace {

// The game's own rule for the device language: these languages get the Russian texts.
bool russian(std::string_view language) { return th::russianDevice(language.substr(0, 2)); }

// Texts the page shows around the game (before it runs, or instead of it), in both languages.
struct HostText {
    const char* key;
    const char* en;
    const char* ru;
};
constexpr HostText kHostTexts[] = {
    {"tab.elsewhere", "The game is open in another tab", "Игра открыта в другой вкладке"},
    {"tab.playHere", "Play here", "Играть здесь"},
    {"save.damagedKept", "Your saved game could not be read ({why}). It was kept aside and a new game started.",
     "Не удалось прочитать сохранённую игру ({why}). Она отложена отдельно, начата новая игра."},
    {"save.damagedNotKept",
     "Your saved game could not be read ({why}) and could not be copied aside. It stays as it is until you play: "
     "once you do, the new game is saved over it.",
     "Не удалось прочитать сохранённую игру ({why}), и её не удалось отложить. Она останется как есть, пока вы "
     "не начнёте играть: тогда новая игра будет сохранена поверх неё."},
};

}  // namespace

std::string hostText(std::string_view key, std::string_view language, std::string_view why) {
    for (const HostText& t : kHostTexts) {
        if (key != t.key) continue;
        std::string s = russian(language) ? t.ru : t.en;
        if (size_t at = s.find("{why}"); at != std::string::npos) s.replace(at, 5, why);
        return s;
    }
    return {};
}

}  // namespace th::web
