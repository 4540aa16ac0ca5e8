#pragma once
// The controller's fields that belong to offline/ (none yet).
// Rows: X(type, name, initial); see platform/fields.hpp.
#include "platform/view.hpp"

#define TH_OFFLINE_FIELDS(X)

// The fields of this folder the content's "settings" may set: S(name) (none yet).
#define TH_OFFLINE_SETTINGS(S)
