#pragma once
// The controller's fields that belong to offline/ (none yet).
// Rows: X(type, name, initial); see platform/fields.hpp.
#include "platform/view.hpp"

#define TH_OFFLINE_FIELDS(X)
