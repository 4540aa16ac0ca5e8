#pragma once
// The saved keys and the values the game can produce for each, reading them (the stored value
// when the key is present and in its range, else the default) and counting up a saved counter.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/tutorial_steps.hpp"
#include "offline/offline_fields.hpp"
#include "platform/store.hpp"

namespace th::saved {

// Amounts the player has earned or paid for but not yet received, one key for each window that
// shows one (core/owed.hpp), each present exactly while it is owed: a start that finds one
// credits it, so a game killed before the reward reached its balance loses nothing. Each is
// written in the same flush as the price it was bought with. Saves of earlier versions kept the
// level-up's and the wheel's coins under "MoneyPrizePending" and the wheel's seconds under
// "DoubleTimePending"; those keys are still read and credited the same way.
inline constexpr std::string_view kPendingCoins = "MoneyPrizePending";          // float: the coin prize window
inline constexpr std::string_view kPendingLvlUp = "LvlUpPending";               // float: the level-up window
inline constexpr std::string_view kPendingOffline = "OfflineDohodPending";      // float: the offline-income window
inline constexpr std::string_view kPendingWheelCoins = "RuletkaMoneyPending";   // float: the wheel's coins
inline constexpr std::string_view kPendingGems = "PremPrizePending";            // int: the wheel's gems
inline constexpr std::string_view kPendingWheelSeconds = "RuletkaTimePending";  // int: the wheel's seconds
inline constexpr std::string_view kPendingSeconds = "DoubleTimePending";        // int: the double-income prize window
inline constexpr std::string_view kPendingDay = "DayRewardPending";  // int: the calendar day shown, not yet pressed

// Keys that save no field of their own name.
inline constexpr std::string_view kLastSession = "LastSession";  // string: when the game was last seen running
inline constexpr std::string_view kObuchDengi = "obuchDengi";    // int: the boost list's gift was paid

enum class KeyType { Int, Float, String };

// One saved key, or with `perGroup` a family: the base name followed by a group's (or a day's)
// index in decimal digits. A number outside [lo, hi] is no value the game can write there (an
// edited or damaged save), so it is read as absent. Strings carry no range.
struct SavedKey {
    std::string_view key;
    KeyType type;
    double lo;
    double hi;
    bool perGroup = false;
};

inline constexpr double kIntMax = std::numeric_limits<int32_t>::max();
inline constexpr double kIntMin = std::numeric_limits<int32_t>::min();
inline constexpr double kFloatMax = std::numeric_limits<float>::max();

// The key type a field of type T is saved as.
template <class T>
constexpr KeyType keyTypeOf() {
    if constexpr (std::is_same_v<T, int32_t>) return KeyType::Int;
    else if constexpr (std::is_same_v<T, float>) return KeyType::Float;
    else {
        static_assert(std::is_same_v<T, std::string>, "a saved field is an int32_t, a float or a std::string");
        return KeyType::String;
    }
}

// The table's entry of a saved row, S(type, name, initial, lo, hi), of a feature's fields header.
#define TH_SAVED_KEY_ROW(type, name, initial, lo, hi) {#name, ::th::saved::keyTypeOf<type>(), lo, hi},

// Every key the game writes; a feature with a state struct of its own gives its keys' ranges
// beside its saved rows (offline/offline_fields.hpp). The upper ends are the types' own wherever
// play can keep growing a value (balances, prices, levels, counters held at the int's top), so no
// reachable value falls out; the lower ends are where a value starts when it only grows (prices,
// the tap's value, the income, the offline limits), so a damaged 0 cannot make taps worthless or
// upgrades free.
inline constexpr SavedKey kSavedKeys[] = {
    {"Money", KeyType::Float, 0, kFloatMax},
    {"FixedMoney", KeyType::Float, 1, kFloatMax},  // 1 a second, then every piece and boost adds
    {"TapCost", KeyType::Float, 100, kFloatMax},   // 100 a tap, then 10 % more per upgrade
    {"CostTapBoost", KeyType::Int, 2000, kIntMax},
    {"PremMoney", KeyType::Int, 0, kIntMax},
    {"PremAdsInt", KeyType::Int, 0, 5},  // five gem ads a day
    // The exchange's rates grow at every level-up from their first values.
    {"MoneyObmenKoef_1", KeyType::Int, 205000, kIntMax},
    {"MoneyObmenKoef_2", KeyType::Int, 2000000, kIntMax},
    {"MoneyObmenKoef_3", KeyType::Int, 10100000, kIntMax},
    {"MoneyObmenKoef_4", KeyType::Int, 24300000, kIntMax},
    {"Lvl", KeyType::Int, 1, kIntMax},
    {"LvlUpInt", KeyType::Int, 0, kIntMax},
    // 50 at first; the level-up that ends the tutorial grows it from 45 (to 47), every other by 6 %.
    {"IntToLvlUp", KeyType::Int, 47, kIntMax},
    {"date", KeyType::String, 0, 0},
    {"DayReward", KeyType::Int, 0, 6},
    {"DayRewardGet_", KeyType::Int, 0, 1, true},
    {"FreeSpin", KeyType::Int, 0, kIntMax},
    // The offline limits and their prices, whose ranges stand beside their rows.
    // clang-format off
    TH_OFFLINE_SAVED_FIELDS(TH_SAVED_KEY_ROW)
    // clang-format on
    // The settings hold 1 or 0, but any other value has its meaning: off for sounds, vibration
    // and the toggles, music still audible, and the next press stores 1.
    {"Zvuk", KeyType::Int, kIntMin, kIntMax},
    {"Music", KeyType::Int, kIntMin, kIntMax},
    {"Vibr", KeyType::Int, kIntMin, kIntMax},
    {"ObuchClick", KeyType::Int, 0, tutorial::kFinished},
    {kObuchDengi, KeyType::Int, kIntMin, kIntMax},  // only its presence counts
    {"FreeObmen", KeyType::Int, 0, 1},
    {"FreeDM", KeyType::Int, 0, 1},
    {"DoubleTime", KeyType::Int, 0, kIntMax},
    {"AdsRandom", KeyType::Int, 0, kIntMax},
    {"RuletkaRandom", KeyType::Int, 0, 11},      // the wheel's twelve sectors
    {"BdfAdR", KeyType::Int, kIntMin, kIntMax},  // only its presence counts, 0 too
    {"VibranDomInt", KeyType::Int, 0, 1},        // it indexes the two houses
    {"Visota_Y_New", KeyType::Float, -kFloatMax, kFloatMax},
    {"Visota_Y_New2", KeyType::Float, -kFloatMax, kFloatMax},
    {kLastSession, KeyType::String, 0, 0},
    {"zDADTF", KeyType::Int, 0, kIntMax},
    {"AgreementInt", KeyType::Int, 0, 1},
    {kPendingCoins, KeyType::Float, 0, kFloatMax},
    {kPendingLvlUp, KeyType::Float, 0, kFloatMax},
    {kPendingOffline, KeyType::Float, 0, kFloatMax},
    {kPendingWheelCoins, KeyType::Float, 0, kFloatMax},
    {kPendingGems, KeyType::Int, 0, kIntMax},
    {kPendingWheelSeconds, KeyType::Int, 0, kIntMax},
    {kPendingSeconds, KeyType::Int, 0, kIntMax},
    {kPendingDay, KeyType::Int, 0, 6},  // a day of the week's calendar
    // The building groups of both houses; the pieces a group has bound its BuildIndex further
    // (past its last piece it is complete), and its first price and income bound its Cost and
    // FixedCost from below.
    {"BuildIndex", KeyType::Int, 0, kIntMax, true},
    {"Cost", KeyType::Int, 0, kIntMax, true},
    {"FixedCost", KeyType::Float, 0, kFloatMax, true},
    {"BoostInt", KeyType::Int, 0, 10, true},
    {"BuildIndex_2", KeyType::Int, 0, kIntMax, true},
    {"Cost_2", KeyType::Int, 0, kIntMax, true},
    {"FixedCost_2", KeyType::Float, 0, kFloatMax, true},
    {"BoostInt_2", KeyType::Int, 0, 10, true},
};

// The entry of a key, or nullptr for a key the game never writes.
constexpr const SavedKey* find(std::string_view key) {
    for (const SavedKey& k : kSavedKeys) {
        if (!k.perGroup) {
            if (k.key == key) return &k;
            continue;
        }
        if (key.size() <= k.key.size() || key.substr(0, k.key.size()) != k.key) continue;
        bool digits = true;
        for (char c : key.substr(k.key.size())) digits = digits && c >= '0' && c <= '9';
        if (digits) return &k;
    }
    return nullptr;
}

// True when `v` is a value the game can have written under `key` (any value of a key not listed).
constexpr bool inRange(std::string_view key, double v) {
    const SavedKey* k = find(key);
    return !k || (v >= k->lo && v <= k->hi);
}

namespace detail {
// Never defined: reached only while compiling a key that fails the check below, it stops the build.
void savedKeyMissingFromTheTableOrOfAnotherType();
}  // namespace detail

// `key`, checked while compiling: a single key of kSavedKeys, of `type`. A path to a field
// ("offline.OfflineDohodLimit", a field of a feature's state) names the key of the field's own
// name ("OfflineDohodLimit").
consteval std::string_view listedKey(std::string_view path, KeyType type) {
    const size_t dot = path.rfind('.');
    const std::string_view key = dot == std::string_view::npos ? path : path.substr(dot + 1);
    // A loop of its own rather than find(): some compilers cannot compare its pointer while compiling.
    bool listed = false;
    for (const SavedKey& k : kSavedKeys) listed = listed || (!k.perGroup && k.key == key && k.type == type);
    if (!listed) detail::savedKeyMissingFromTheTableOrOfAnotherType();
    return key;
}

// The stored value when `key` holds one of the type the game writes there and in its range, else
// `def`: a value of another type is no value the game wrote (an int where it writes a float reads
// as absent, not as 0). A NaN or infinite float is read as absent too: one would make every price
// affordable (NaN compares false, infinity covers anything) and show as "NaN" or "Infinity".
// Out of line: they are read at many places, and each inlined lookup would grow the wasm.
int32_t getInt(const Store& s, std::string_view key, int32_t def);
float getFloat(const Store& s, std::string_view key, float def);
std::string getString(const Store& s, std::string_view key, const std::string& def);
// Present with the type the table gives the key: a "date" saved as a number is no date.
bool has(const Store& s, std::string_view key);
// For values whose bounds the content sets (the pieces of a group): one outside [lo, hi], or
// outside the key's own range, is read as absent, so a damaged or edited save cannot index out
// of bounds.
inline int32_t getIntIn(const Store& s, std::string_view key, int32_t def, int32_t lo, int32_t hi) {
    const int32_t v = getInt(s, key, def);
    return v < lo || v > hi ? def : v;
}
// A count of which the game writes at most `hi`: more reads as `hi` (a group's pieces past its
// last are a complete group, not an empty one), below 0 or of another type as absent.
inline int32_t getCountUpTo(const Store& s, std::string_view key, int32_t def, int32_t hi) {
    const int32_t v = getIntIn(s, key, def, 0, INT32_MAX);
    return v > hi ? hi : v;
}

// Reads and writes by the field's type; the macros below give the key.
inline int32_t get(const Store& s, std::string_view key, int32_t def) { return getInt(s, key, def); }
inline float get(const Store& s, std::string_view key, float def) { return getFloat(s, key, def); }
inline std::string get(const Store& s, std::string_view key, const std::string& def) { return getString(s, key, def); }
inline void put(Store& s, std::string_view key, int32_t v) { s.setInt(key, v); }
inline void put(Store& s, std::string_view key, float v) { s.setFloat(key, v); }
inline void put(Store& s, std::string_view key, const std::string& v) { s.setString(key, v); }

// One more, held at the int's maximum: a saved counter at its limit (an edited save, or years of
// play) must not overflow into undefined behaviour.
inline void increment(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

}  // namespace th::saved

// The saved key of the field `field` of `object`: the field's own name, which must be a key of
// kSavedKeys of the field's type, or the build fails; a misspelt key cannot start a second key.
// `field` may be a path into a feature's state (TH_SAVE(offline.OfflineDohodLimit)): the key is
// still the field's own name.
#define TH_SAVED_KEY_OF(object, field) \
    (::th::saved::listedKey(#field, ::th::saved::keyTypeOf<std::remove_cvref_t<decltype((object).field)>>()))
// The same for a field of the enclosing controller (only inside its member functions).
#define TH_SAVED_KEY(field) TH_SAVED_KEY_OF(*this, field)

// Writes the controller field `field` of `owner` (anything with store()) under its own name.
#define TH_SAVE_OF(owner, field) ::th::saved::put((owner).store(), TH_SAVED_KEY_OF(owner, field), (owner).field)
#define TH_SAVE(field) TH_SAVE_OF(*this, field)

// Reads the controller field `field` from the store `s` by its own name: the stored value when
// present and in its range, else `def` (a string field reads "" when absent).
#define TH_LOAD(s, field, def) \
    (field = ::th::saved::get((s), TH_SAVED_KEY(field), static_cast<std::remove_cvref_t<decltype(field)>>(def)))
