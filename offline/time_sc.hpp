#pragma once
// The offline-time measurer: how long ago the last recorded moment of play ("LastSession") was.
#include <cstdint>
#include <string>

#include "platform/clock.hpp"
#include "platform/fields.hpp"

// The measurer's public field: the last measured absence in whole seconds, 0 until the first
// successful measurement of a run; negative when the clock was set back.
#define TH_TIME_SC_FIELDS(X) X(int32_t, Seconds, 0)

namespace th {

class MainScript;

class TimeSc {
public:
    MainScript* Main_SC = nullptr;  // for the store and the clock
    TH_TIME_SC_FIELDS(TH_FIELD_MEMBER)

    // Measures Seconds from the stored moment. No moment stored: Seconds is kept. A moment that
    // does not read as a date-time is replaced by now, and the previous measurement stands.
    void CheckOffline();
    // Measures Seconds from the moment `since` (a "LastSession" text) instead; one that does not
    // read as a date-time leaves Seconds as it was.
    void CheckOfflineSince(const std::string& since);

    TH_REFLECT_FIELDS(TH_TIME_SC_FIELDS(TH_FIELD_VISIT))

private:
    int64_t ts = 0;  // now minus the stored moment, in seconds
    DateTime dt;     // the stored moment as read
};

}  // namespace th
