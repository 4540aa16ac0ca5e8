#pragma once
// Misuse by game code (a call the engine cannot honour: an unbound handle, a part the node does
// not have, a cycle in the tree). The caller always returns safely afterwards; what else happens
// is the handler's choice. The default prints the message on standard error and, in debug
// builds, aborts so the mistake is found where it is made; release builds go on. Tests install
// their own handler to count or read the reports in either build.
#include <string_view>

namespace th {

using MisuseHandler = void (*)(std::string_view message);

// Reports one misuse through the current handler.
void misuse(std::string_view message);
// Installs `handler` (nullptr restores the default) and returns the one it replaces.
MisuseHandler setMisuseHandler(MisuseHandler handler);
MisuseHandler misuseHandler();
// The default: the message on standard error, then abort unless NDEBUG.
void defaultMisuseHandler(std::string_view message);

}  // namespace th
