#pragma once
// The controller's fields that belong to tapping/ (none yet).
// Rows: X(type, name, initial); see platform/fields.hpp.
#include "platform/view.hpp"

#define TH_TAPPING_FIELDS(X)
