// Amounts owed by the windows that show them: owing, settling and paying each kind, and the
// start that credits what the last run still owed, with its notice.
#include "core/owed.hpp"

#include <algorithm>
#include <limits>

#include "core/display.hpp"
#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "core/texts.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"

namespace th {

namespace owed {

namespace {

// The noun after each kind's count: English one, other; Russian after 1 (21 ...), after 2-4
// (22-24 ...), otherwise.
constexpr const char* kNouns[][5] = {
    {" coin", " coins", " монета", " монеты", " монет"},
    {" second of double income", " seconds of double income", " секунда двойного дохода", " секунды двойного дохода",
     " секунд двойного дохода"},
    {" gem", " gems", " алмаз", " алмаза", " алмазов"},
    {" free spin", " free spins", " бесплатное вращение", " бесплатных вращения", " бесплатных вращений"},
};

const char* noun(Kind kind, int64_t n, bool ru) {
    const char* const* forms = kNouns[static_cast<int>(kind)];
    if (!ru) return forms[n == 1 ? 0 : 1];
    const int64_t tens = n % 100, units = n % 10;
    if (tens >= 11 && tens <= 14) return forms[4];
    return forms[units == 1 ? 2 : units >= 2 && units <= 4 ? 3 : 4];
}

}  // namespace

Restored owedIn(const Store& s) {
    Restored r;
    auto add = [&r](Kind kind, double amount) {
        if (!(amount > 0)) return;
        const auto n = static_cast<int32_t>(std::min<double>(amount, std::numeric_limits<int32_t>::max()));
        switch (kind) {
            case Kind::Coins: r.coins = saturatingAdd(r.coins, static_cast<float>(amount)); break;
            case Kind::Seconds: r.seconds = saturatingAdd(r.seconds, n); break;
            case Kind::Gems: r.gems = saturatingAdd(r.gems, n); break;
            case Kind::Spins: r.spins = saturatingAdd(r.spins, n); break;
        }
    };
    for (const Record& rec : kRecords) {
        if (!s.has(rec.key)) continue;
        // A damaged amount (out of range, not finite) counts as none, as a start drops it.
        add(rec.kind, rec.kind == Kind::Coins ? static_cast<double>(saved::getFloat(s, rec.key, 0))
                                              : static_cast<double>(saved::getInt(s, rec.key, 0)));
    }
    const int32_t day = saved::getIntIn(s, saved::kPendingDay, -1, 0, 6);
    if (day >= 0) add(kDayPrizes[static_cast<size_t>(day)].kind, kDayPrizes[static_cast<size_t>(day)].amount);
    return r;
}

std::string restoredText(const Restored& r, bool ru) {
    std::string out = textFor(ru, Text::RestoredFrom);
    const char* sep = "+";
    auto add = [&](Kind kind, const std::string& amount, int64_t n) {
        out += sep;
        out += amount;
        out += noun(kind, n, ru);
        sep = ", +";
    };
    // A shortened amount ("36.1K") reads as many; a plain one takes its own noun form.
    if (r.coins > 0)
        add(Kind::Coins, shortCoinText(r.coins), r.coins < 1000 ? static_cast<int64_t>(r.coins + 0.5f) : 0);
    if (r.gems > 0) add(Kind::Gems, fmt::integer(r.gems), r.gems);
    if (r.seconds > 0) add(Kind::Seconds, fmt::integer(r.seconds), r.seconds);
    if (r.spins > 0) add(Kind::Spins, fmt::integer(r.spins), r.spins);
    return out;
}

}  // namespace owed

void MainScript::owe(const owed::Record& r, float amount) {
    if (r.kind == owed::Kind::Coins) store().setFloat(r.key, amount);
    else store().setInt(r.key, static_cast<int32_t>(amount));
}

void MainScript::owe(const owed::Record& r, int32_t amount) {
    if (r.kind == owed::Kind::Coins) store().setFloat(r.key, static_cast<float>(amount));
    else store().setInt(r.key, amount);
}

void MainScript::settle(const owed::Record& r) { store().remove(r.key); }

void MainScript::payCoins(float coins) {
    Money = saturatingAdd(Money, coins);
    TH_SAVE(Money);
    // The display rolls up to the new balance.
    MoneyVidZnKoef = (Money - MoneyVidZn) / fps;
    CostProverkaVoid();
}

void MainScript::paySeconds(int32_t seconds) {
    DoubleTime = saturatingAdd(DoubleTime, seconds);
    TH_SAVE(DoubleTime);
    TimeDmPanel.setActive(true);
    x2DmPanel.setActive(true);
    x1DmPanel.setActive(false);
    FixedMoneyKoef = 2;
    FixedMoneyToString();
    DoubleTimeToString();
}

void MainScript::payGems(int32_t gems) {
    PremMoney = saturatingAdd(PremMoney, gems);
    TH_SAVE(PremMoney);
}

void MainScript::restoreOwed(owed::Kind kind, double amount) {
    // Runs before the balances are read: each is credited in its own saved key, which the
    // loading steps then read with their usual defaults and ranges.
    if (!(amount > 0)) return;
    Store& s = store();
    // Counts are ints; a double holds every one of them exactly.
    const auto n = static_cast<int32_t>(std::min<double>(amount, std::numeric_limits<int32_t>::max()));
    auto addInt = [&](std::string_view key, int32_t def, int32_t& total) {
        s.setInt(key, saturatingAdd(saved::getInt(s, key, def), n));
        total = saturatingAdd(total, n);
    };
    switch (kind) {
        case owed::Kind::Coins: {
            const auto coins = static_cast<float>(amount);
            s.setFloat(TH_SAVED_KEY(Money), saturatingAdd(saved::getFloat(s, TH_SAVED_KEY(Money), 600), coins));
            restored_.coins = saturatingAdd(restored_.coins, coins);
            break;
        }
        case owed::Kind::Seconds: addInt(TH_SAVED_KEY(DoubleTime), 0, restored_.seconds); break;
        case owed::Kind::Gems: addInt(TH_SAVED_KEY(PremMoney), 0, restored_.gems); break;
        case owed::Kind::Spins: addInt(TH_SAVED_KEY(FreeSpin), 3, restored_.spins); break;
    }
}

void MainScript::RecoverOwed() {
    Store& s = store();
    const owed::Restored owed = owed::owedIn(s);
    bool found = s.has(saved::kPendingDay);
    s.remove(saved::kPendingDay);
    for (const owed::Record& r : owed::kRecords) {
        found = found || s.has(r.key);
        s.remove(r.key);
    }
    if (!found) return;
    restoreOwed(owed::Kind::Coins, owed.coins);
    restoreOwed(owed::Kind::Seconds, owed.seconds);
    restoreOwed(owed::Kind::Gems, owed.gems);
    restoreOwed(owed::Kind::Spins, owed.spins);
    // The credited balances and the end of what was owed reach storage in the same flush.
    flushStore();
}

void MainScript::RestoredToString() {
    if (!restored_.any()) return;
    Nehvatka_Text.setText(owed::restoredText(restored_, russianTexts(Language)));
    NehvatkaVoid();
    restored_ = {};
}

}  // namespace th
