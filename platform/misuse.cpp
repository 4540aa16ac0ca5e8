/*
 * Holds one process-wide handler for misuse reports and passes each report to it, or to the
 * default when none is set.
 */
#include "platform/misuse.hpp"

#include <cstdio>
#include <cstdlib>

namespace th {

namespace {
MisuseHandler g_handler = nullptr;  // nullptr: the default
}  // namespace

void defaultMisuseHandler(std::string_view message) {
    std::fprintf(stderr, "misuse: %.*s\n", static_cast<int>(message.size()), message.data());
#ifndef NDEBUG
    std::abort();
#endif
}

void misuse(std::string_view message) { (g_handler ? g_handler : defaultMisuseHandler)(message); }

MisuseHandler setMisuseHandler(MisuseHandler handler) {
    MisuseHandler old = misuseHandler();
    // The default is stored as nullptr, so passing the default explicitly equals passing nullptr.
    g_handler = handler == defaultMisuseHandler ? nullptr : handler;
    return old;
}

MisuseHandler misuseHandler() { return g_handler ? g_handler : defaultMisuseHandler; }

}  // namespace th
