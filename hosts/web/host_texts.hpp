// Texts the page shows around the game (before it runs, or instead of it), in both languages.
#pragma once

#include <string>
#include <string_view>

namespace th::web {

// The text under `key` in the language the game picks for `language` (a device language code
// such as "ru-RU"), with "{why}" replaced by `why`; empty for an unknown key.
std::string hostText(std::string_view key, std::string_view language, std::string_view why = {});

}  // namespace th::web
