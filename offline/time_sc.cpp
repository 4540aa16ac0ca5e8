#include "offline/time_sc.hpp"

#include <limits>
#include <optional>

#include "core/main_script.hpp"
#include "core/saved.hpp"

namespace th {

void TimeSc::CheckOffline() {
    Store& s = Main_SC->store();
    const DateTime now = Main_SC->clock().now();
    if (!s.has(saved::kLastSession)) return;
    if (std::optional<DateTime> read = parseDateTime(s.getString(saved::kLastSession))) {
        dt = *read;
        ts = now.toSeconds() - dt.toSeconds();
    } else {
        s.setString(saved::kLastSession, dateTimeText(now));
    }
    // Four-digit years span far more seconds than an int holds: a moment centuries away reads
    // as the longest absence either way instead of wrapping round to a small or opposite one.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    Seconds = static_cast<int32_t>(ts > kMax ? kMax : ts < kMin ? kMin : ts);
}

}  // namespace th
