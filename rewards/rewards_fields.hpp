#pragma once
// The controller's fields that belong to rewards/.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include "platform/view.hpp"
#include "rewards/wheel_fields.hpp"

#define TH_REWARDS_FIELDS(X) \
    TH_WHEEL_FIELDS(X)
