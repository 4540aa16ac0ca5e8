#pragma once
// A short-lived effect the controller ticks at every fixed step until it says it is finished:
// a built piece moving into place, a tap's floating label.
#include "platform/view.hpp"

namespace th {

class Effect {
public:
    virtual ~Effect() = default;
    virtual void fixedTick() = 0;
    NodeRef node;  // the spawned carrier node
    bool finished = false;
};

}  // namespace th
