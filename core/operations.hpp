#pragma once
// The public operations: the one list of what a button, a script or the web page may invoke.
#include <cstdint>
#include <span>
#include <string_view>

namespace th {

class MainScript;

struct Operation {
    const char* name;
    bool takesArg;  // the operation takes an int argument (a group index)
    void (*call)(MainScript&, int32_t);
};

std::span<const Operation> operations();
const Operation* findOperation(std::string_view name);

}  // namespace th
