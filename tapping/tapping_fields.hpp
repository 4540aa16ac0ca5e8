#pragma once
// The controller's fields that belong to tapping/ (none yet).
// Rows: X(type, name, initial); see platform/fields.hpp.
#include "platform/view.hpp"

#define TH_TAPPING_FIELDS(X)

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_TAPPING_SETTINGS(S)
