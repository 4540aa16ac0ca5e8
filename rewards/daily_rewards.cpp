// The daily reward calendar. So far only its first-start rule: the first start records the date.
#include "core/main_script.hpp"
#include "platform/clock.hpp"

namespace th {

void MainScript::DailyCheck() {
    noteStub("DailyCheck");
    // The first start only records the date; the calendar window opens from the next new date on.
    if (!store().has("date")) {
        date = dateText(clock().now());
        store().setString("date", date);
    }
}

}  // namespace th
