#include "offline/time_sc.hpp"

#include <limits>
#include <optional>

#include "core/main_script.hpp"
#include "core/saved.hpp"

namespace th {

void TimeSc::CheckOffline() {
    Store& s = Main_SC->store();
    if (!s.has(saved::kLastSession)) return;
    const std::string stored = s.getString(saved::kLastSession);
    if (!parseDateTime(stored)) {
        s.setString(saved::kLastSession, dateTimeText(Main_SC->clock().now()));
        return;
    }
    CheckOfflineSince(stored);
}

void TimeSc::CheckOfflineSince(const std::string& since) {
    const std::optional<DateTime> read = parseDateTime(since);
    if (!read) return;
    dt = *read;
    ts = Main_SC->clock().now().toSeconds() - dt.toSeconds();
    // Four-digit years span far more seconds than an int holds: a moment centuries away reads
    // as the longest absence either way instead of wrapping round to a small or opposite one.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    Seconds = static_cast<int32_t>(ts > kMax ? kMax : ts < kMin ? kMin : ts);
}

}  // namespace th
