#pragma once
// Fields declared once. A class lists its fields in one X-macro whose rows are
// X(type, name, initial); the same list makes the members and the reflection that binding and
// the hosts' queries walk, so a field cannot exist without its entry or the other way round.
// A type with a comma in it needs an alias first; `initial` may be `{}`.

// Expands one row into a member with its initial value.
#define TH_FIELD_MEMBER(type, name, initial) type name = initial;
// Expands one row into a visit of the reflection visitor `v`.
#define TH_FIELD_VISIT(type, name, initial) v(#name, name);
// The same for a saved row, S(type, name, initial, lo, hi): a field with its saved key's range
// beside it (the range makes the saved-key table, core/saved.hpp).
#define TH_SAVED_FIELD_MEMBER(type, name, initial, lo, hi) TH_FIELD_MEMBER(type, name, initial)
#define TH_SAVED_FIELD_VISIT(type, name, initial, lo, hi) TH_FIELD_VISIT(type, name, initial)

// Declares `template <class V> void reflect(V& v)`, calling v("Name", field) for each row of
// the given lists in order.
#define TH_REFLECT_FIELDS(...) \
    template <class V>         \
    void reflect(V& v) {       \
        (void)v;               \
        __VA_ARGS__            \
    }
