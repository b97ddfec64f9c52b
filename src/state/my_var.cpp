/*
 * Expands the record's field list into one constant table whose rows pair a name with a pointer to
 * the member. Resets walk that table, name lookups search a sorted index of pointers into it, and
 * a handle is simply a row's position in it.
 */
#include "state/my_var.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace escape::state {

namespace {

enum class Role { Saved, Kept, Service };

// The member's type picks the overload, and the pointer for the other type stays null.
constexpr MyVar::Field makeField(std::string_view name, bool MyVar::*flag, int initial, Role role) {
    return {name, MyVar::FieldType::Flag, initial, role != Role::Service, role == Role::Kept,
            flag, nullptr};
}

constexpr MyVar::Field makeField(std::string_view name, int MyVar::*number, int initial, Role role) {
    return {name, MyVar::FieldType::Number, initial, role != Role::Service, role == Role::Kept,
            nullptr, number};
}

#define ESCAPE_MYVAR_ROW(type, name, initial, role) \
    makeField(#name, &MyVar::name, initial, Role::role),
constexpr MyVar::Field kFields[] = {ESCAPE_MYVAR_FIELDS(ESCAPE_MYVAR_ROW)};
#undef ESCAPE_MYVAR_ROW

constexpr std::size_t kFieldCount = std::size(kFields);
static_assert(kFieldCount < FieldRef::kNone, "a handle holds a field's place in one byte");

// Field indices sorted by name, for lookup by scripts and the saved game.
const std::array<const MyVar::Field*, kFieldCount>& byName() {
    // Built once, on the first lookup. It sorts pointers and leaves kFields in list order, which
    // handles depend on.
    static const auto sorted = [] {
        std::array<const MyVar::Field*, kFieldCount> rows{};
        for (std::size_t i = 0; i < kFieldCount; ++i) rows[i] = &kFields[i];
        std::sort(rows.begin(), rows.end(),
                  [](const MyVar::Field* a, const MyVar::Field* b) { return a->name < b->name; });
        return rows;
    }();
    return sorted;
}

}  // namespace

std::string_view FieldRef::name() const { return valid() ? MyVar::field(*this).name : std::string_view(); }

std::ostream& operator<<(std::ostream& out, FieldRef ref) {
    return out << (ref ? ref.name() : std::string_view("(no field)"));
}

FieldRef MyVar::handle(std::string_view name) {
    const Field* f = find(name);
    // The subtraction holds because find returns a pointer into kFields itself, not a copy.
    return f ? FieldRef(static_cast<FieldId>(f - kFields)) : FieldRef();
}

void MyVar::reset_fun() {
    for (const Field& row : kFields) {
        // Only Kept rows are passed over; Service rows go back to their initial value too.
        if (!row.keptByReset) row.set(*this, row.initial);
    }
}

std::span<const MyVar::Field> MyVar::fields() { return kFields; }

const MyVar::Field* MyVar::find(std::string_view name) {
    const auto& rows = byName();
    auto it = std::lower_bound(rows.begin(), rows.end(), name,
                               [](const Field* row, std::string_view key) { return row->name < key; });
    // lower_bound gives the first name not less than the key, which may be a different name or the
    // end.
    if (it == rows.end() || (*it)->name != name) return nullptr;
    return *it;
}

}  // namespace escape::state
