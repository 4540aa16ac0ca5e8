#pragma once
// The texts the game writes into its labels, each in both languages, spelled once here: an
// operation names a text by its enumerator (`text(Text::NotEnoughGems)` on the controller) and
// gets the one for the game's language. Names of groups and other texts of the content are the
// content's. A row may hold places for values, {1}, {2}, …, which fillText fills; a row that is
// a part of a text (a caption before an amount) keeps its spaces.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// X(Name, Russian, English). Laid out by hand: with the Cyrillic rows the formatter lines every
// backslash up far past the column limit.
// clang-format off
#define TH_TEXTS(X)                                                                                            \
    /* notices (Nehvatka_Text) */                                                                              \
    X(NotEnoughGems, "Не хватает алмазов", "Not enough gems")                                                  \
    X(NotEnoughCoins, "Не хватает монет", "Not enough coins")                                                  \
    X(BuildMoreOfHouse1, "Стройте Дом 1 дальше, чтобы открыть Дом 2", "Build more of House 1 to open House 2") \
    X(AdNotReady, "Реклама еще не готова", "Wait for the ad to load")                                          \
    X(ThatsAllToday, "На сегодня всё!", "That's all today!")                                                   \
    X(HouseUnlocked, "Дом разблокирован!", "The house is unlocked!")                                           \
    X(HouseCompleted, "Дом достроен!", "The house is completed!")                                              \
    X(GroupUnlocked, " : Открыто", " : Unlocked") /* after the group's name */                                 \
    X(FloorUnlocked, "Пол: Разблокировано", "Floor: Unlocked")                                                 \
    X(GiftCoinsBefore, "Подарок: +", "Gift: +") /* the tutorial's gift: before and after the amount */         \
    X(GiftCoinsAfter, " монет", " coins")                                                                      \
    /* the finished-house moment */                                                                            \
    X(FirstHouseBuilt, "Первый дом построен!", "Your first house is built!")                                   \
    X(SecondHouseBuilt, "Второй дом построен!", "Your second house is built!")                                 \
    X(BothHousesBuilt, "Оба дома построены!", "Both houses are built!")                                        \
    X(BothHousesNext,                                                                                          \
      "Осталось улучшать: поднимайте доход групп во вкладке «Улучшения»",                                      \
      "What is left: boosts. Raise each group's income in the Boosts tab")                                     \
    X(NextHouse2, "Дальше: Дом 2. Его вкладка внизу показывает цену", "Next: House 2. Its tab below shows the price") \
    X(FinishHouse2, "Дальше: достройте Дом 2", "Next: finish House 2")                                         \
    X(FinishHouse1, "Дальше: достройте Дом 1", "Next: finish House 1")                                         \
    /* amounts' captions, before or after the amount */                                                        \
    X(CurrentIncome, "Текущий доход ", "Current income is ")                                                   \
    X(PerSecond, " / сек", " / sec")                                                                           \
    X(BoostFrom, "Ускорение от: ", "Boost from: ")                                                             \
    X(BoostMore, "% Больше", "% More")                                                                         \
    X(BoostMax, "Макс.", "Max.")                                                                               \
    X(CurrentOfflineLimit, "Текущий доход вне сети ", "Current offline limit is ")                             \
    X(CurrentOfflineTime, "Текущее время вне сети ", "Current offline time is ")                               \
    /* prizes; {1} is the amount */                                                                            \
    X(GemPrizeFew, "Награда {1} алмаза!", "{1} Gems Rewarded") /* up to 4 */                                   \
    X(GemPrizeMany, "Награда {1} алмазов!", "{1} Gems Rewarded")                                               \
    X(DoubleIncomePrize, "Доп. ускорение 2х на {1} сек.", "Extra 2x Boost\nFor {1} Seconds")                   \
    X(WheelDoubleIncomePrize, "Выигрыш доп. ускорение 2х на {1} сек.", "Extra 2x Boost\nFor {1} Seconds")      \
    X(FreeSpinsOne, "{1} Вращение", "{1} Spin")                                                                \
    X(FreeSpinsFew, "{1} Вращения", "{1} Spins") /* 2 to 4 */                                                  \
    X(FreeSpinsMany, "{1} Вращений", "{1} Spins")                                                              \
    /* what a start credited of the last visit's owed amounts; the amounts follow */                          \
    X(RestoredFrom, "Восстановлено с прошлого визита: ", "Restored from your last visit: ")                    \
    /* saving (SaveFailed_Text) */                                                                             \
    X(SaveUnreadable,                                                                                          \
      "Сохранение не удалось прочитать. Начата новая игра; она не будет записана поверх старой.",              \
      "Your saved game could not be read. A new game started; it will not be saved over the old one.")         \
    X(SaveFailed, "Не удалось сохранить прогресс", "Progress could not be saved")                              \
    /* progress export (SaveExportStatus_Text) */                                                              \
    X(ExportKeepThis,                                                                                          \
      "Сохраните этот текст: загрузив его в настройках на любом устройстве, вы вернёте этот прогресс.",        \
      "Keep this text: importing it in the settings on any device brings this progress back.")                 \
    X(ExportCopied,                                                                                            \
      "Скопировано. Вставьте текст туда, где он будет в сохранности.",                                         \
      "Copied. Paste it somewhere safe.")                                                                      \
    X(ExportNotCopied,                                                                                         \
      "Не удалось скопировать. Выделите текст и скопируйте его сами.",                                         \
      "Could not copy. Select the text and copy it yourself.")                                                 \
    X(ExportFileFailed,                                                                                        \
      "Не удалось сохранить файл. Скопируйте текст.",                                                          \
      "Could not save the file. Copy the text instead.")                                                       \
    /* progress import (SaveImport_Text) */                                                                    \
    X(ProgressSummary, /* level, coins, the first house's pieces, the second house */                         \
      "Уровень {1} · монет: {2}\nДом 1: построено {3}\nДом 2: {4}",                                          \
      "Level {1} · coins: {2}\nHouse 1: {3} built\nHouse 2: {4}")                                            \
    X(ImportReplaces,                                                                                          \
      "\n\nЗагрузка заменит прогресс на этом устройстве; нынешний будет сохранён отдельно.",                   \
      "\n\nLoading it replaces the progress on this device; the current one is kept aside.")                   \
    X(SaveFoundBefore, "Сохранённая игра снова доступна:\n", "Your saved game can be read again:\n")            \
    X(SaveFoundAfter,                                                                                          \
      "\n\nЗагрузите её, чтобы продолжить, или закройте окно, чтобы играть в новую. Другая будет отложена.",   \
      "\n\nLoad it to go on with it, or close to keep this new game. The other is kept aside.")               \
    X(ImportHouse2Built, "построено {1}", "{1} built")                                                         \
    X(ImportHouse2NotBought, "не куплен", "not bought")                                                        \
    X(ImportPaste,                                                                                             \
      "Вставьте сюда текст прогресса или откройте файл.",                                                      \
      "Paste a progress text here or open a file.")                                                            \
    X(ImportNotProgress,                                                                                       \
      "Это не текст прогресса игры «Два дома». Ничего не изменено.",                                           \
      "This is not a Two Houses progress text. Nothing was changed.")                                          \
    X(ImportNewer,                                                                                             \
      "Этот текст из более новой версии игры. Обновите игру и попробуйте снова. Ничего не изменено.",          \
      "This text comes from a newer version of the game. Update the game and try again. Nothing was changed.") \
    X(ImportDamaged,                                                                                           \
      "Текст повреждён: часть его потеряна или изменена. Скопируйте его ещё раз целиком. Ничего не изменено.", \
      "This text is damaged: part of it is missing or changed. Copy it again in full. Nothing was changed.")   \
    X(ImportNotKeptAside,                                                                                      \
      "Не удалось отложить нынешний прогресс, поэтому ничего не загружено.",                                   \
      "The current progress could not be kept aside, so nothing was loaded.")                                  \
    X(ImportNotSaved,                                                                                          \
      "Не удалось записать прогресс, поэтому ничего не загружено.",                                            \
      "The progress could not be saved, so nothing was loaded.")
// clang-format on

// The device languages whose players get the Russian texts: Russian, Belarusian, Ukrainian. The
// page's loading screen picks its language by the same list, which its build reads from this line.
#define TH_RUSSIAN_DEVICE_LANGUAGES(X) X("ru") X("be") X("uk")

namespace th {

#define TH_TEXT_ENUMERATOR(name, ru, en) name,
enum class Text { TH_TEXTS(TH_TEXT_ENUMERATOR) };
#undef TH_TEXT_ENUMERATOR

#define TH_TEXT_COUNT(name, ru, en) +1
inline constexpr std::size_t kTextCount = 0 TH_TEXTS(TH_TEXT_COUNT);
#undef TH_TEXT_COUNT

// The game speaks Russian when its Language is "ru", English otherwise.
constexpr bool russianTexts(std::string_view language) { return language == "ru"; }

// The text in that language.
const char* text(Text t, std::string_view language);
// The text in Russian or in English, for a caller that has told them apart once already.
const char* textFor(bool russian, Text t);

// A text with its {1}, {2}, … replaced by the values, in one pass (a value is never read as a
// pattern, so a name or an amount with braces in it comes out as it is).
std::string fillText(std::string_view pattern, std::initializer_list<std::string_view> values);

// Whether a device whose system language has this code gets the Russian texts.
constexpr bool russianDevice(std::string_view code) {
#define TH_RUSSIAN_DEVICE_LANGUAGE(c) code == c ||
    return TH_RUSSIAN_DEVICE_LANGUAGES(TH_RUSSIAN_DEVICE_LANGUAGE) false;
#undef TH_RUSSIAN_DEVICE_LANGUAGE
}

}  // namespace th
