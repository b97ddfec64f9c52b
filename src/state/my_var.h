// The world record: every flag and counter of one game. One field list below declares
// each field once; the table built from it drives reset, lookup by name, the saved game
// and one typed handle per field.
//
// Naming a field: code and tables use the handle `F::<name>`, spelt exactly as the field
// (`F::bottle_taken`, `F::hint1`, `F::RoundCount`), so a misspelt flag fails to compile.
// A table row holds a `state::FieldRef` (default: no field); `record.isSet(F::x)`,
// `record.mark(F::x)` and `record.at(F::x)` (bool& or int&) reach the value. Only a name
// that comes from outside the code (a script, the saved game, the art) is looked up, once,
// with `MyVar::find(name)` or `MyVar::handle(name)`.
//
// The record is one instance owned by the game (shell::Game); the controller hands it
// out (state::Controller::record()) and a clip reaches it as `state::recordOf(clip)`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

namespace escape::platform {
class LocalStore;
}

namespace escape::state {

// X(type, name, initial, role)
//   type: Flag (bool) or Number (int, whole values only)
//   role: Saved    - written to and read from the saved game, cleared by reset_fun
//         Kept     - saved, but reset_fun leaves it alone
//         Service  - not saved, cleared by reset_fun
// The order is the record's declaration order.
#define ESCAPE_MYVAR_FIELDS(X)                                                             \
    /* view and close-up */                                                                \
    X(Number, lastFrame, 0, Kept)    /* root frame (4..9) of the house view last entered */ \
    X(Number, TopCount, 0, Saved)    /* zone m<k> open in the current view; 0 for none */   \
    X(Flag, HitClip, false, Saved)   /* a close-up is open */                               \
    X(Number, cframe, 1, Saved)      /* never changed by play */                            \
    /* services */                                                                         \
    X(Flag, monVal, false, Service)        /* offline: the connectivity gate is closed */   \
    X(Flag, monopen, false, Service)       /* a new game was started in this run */         \
    X(Flag, Hint_clicked, false, Service)  /* the walkthrough offer is open */              \
    X(Flag, yes_Clicked, false, Service)   /* the offer's yes is pending */                 \
    X(Flag, no_Clicked, false, Service)    /* the offer's no is pending */                  \
    X(Flag, screenDismiss, false, Service) /* a walkthrough video ad has closed */          \
    /* stacked items: pieces held, and pieces picked up in the world (0 or 1) */           \
    X(Number, RoundCount, 0, Saved)                                                        \
    X(Number, SymbolCount, 0, Saved)                                                       \
    X(Number, StickCount, 0, Saved)                                                        \
    X(Number, NailCount, 0, Saved)                                                         \
    X(Number, round1, 0, Saved) X(Number, round2, 0, Saved) X(Number, round3, 0, Saved)    \
    X(Number, symbol1, 0, Saved) X(Number, symbol2, 0, Saved)                              \
    X(Number, symbol3, 0, Saved)                                                           \
    X(Number, stick1, 0, Saved) X(Number, stick2, 0, Saved) X(Number, stick3, 0, Saved)    \
    X(Number, nail1, 0, Saved) X(Number, nail2, 0, Saved) X(Number, nail3, 0, Saved)       \
    X(Number, round4, 0, Saved) X(Number, stick4, 0, Saved) X(Number, nail4, 0, Saved)     \
    /* 1 once the combined item 56 is in the bar */                                        \
    X(Number, obj56Num, 0, Saved)                                                          \
    /* taken flags */                                                                      \
    X(Flag, paper_taken, false, Saved) X(Flag, hand_taken, false, Saved)                   \
    X(Flag, tape_taken, false, Saved) X(Flag, wire_taken, false, Saved)                    \
    X(Flag, sissor_taken, false, Saved) X(Flag, bottle_taken, false, Saved)                \
    X(Flag, box_taken, false, Saved) X(Flag, net_taken, false, Saved)                      \
    X(Flag, plate_taken, false, Saved) X(Flag, remote_taken, false, Saved)                 \
    X(Flag, cell_taken, false, Saved) X(Flag, opener_taken, false, Saved)                  \
    X(Flag, paper1_taken, false, Saved) X(Flag, tablet_taken, false, Saved)                \
    X(Flag, battery_taken, false, Saved) X(Flag, fingerpaper_taken, false, Saved)          \
    X(Flag, blue_taken, false, Saved) X(Flag, red_taken, false, Saved)                     \
    X(Flag, yellow_taken, false, Saved) X(Flag, cutter_taken, false, Saved)                \
    X(Flag, cloves1_taken, false, Saved) X(Flag, cloves2_taken, false, Saved)              \
    X(Flag, piece_taken, false, Saved) X(Flag, handle_taken, false, Saved)                 \
    X(Flag, cloth1_taken, false, Saved) X(Flag, cloth2_taken, false, Saved)                \
    X(Flag, brush_taken, false, Saved) X(Flag, knife_taken, false, Saved)                  \
    X(Flag, laptop_taken, false, Saved) X(Flag, key1_taken, false, Saved)                  \
    X(Flag, combus_taken, false, Saved) X(Flag, bubble_taken, false, Saved)                \
    X(Flag, finalkey_taken, false, Saved) X(Flag, cone_taken, false, Saved)                \
    X(Flag, food_taken, false, Saved) X(Flag, liquid_taken, false, Saved)                  \
    X(Flag, clue3_taken, false, Saved) X(Flag, cup_taken, false, Saved)                    \
    X(Flag, bowl_taken, false, Saved) X(Flag, clue4_taken, false, Saved)                   \
    X(Flag, charger_taken, false, Saved) X(Flag, sheet_taken, false, Saved)                \
    X(Flag, cloth3_taken, false, Saved) X(Flag, bottle1_taken, false, Saved)               \
    X(Flag, battery1_taken, false, Saved) X(Flag, mobile_taken, false, Saved)              \
    X(Flag, remote1_taken, false, Saved) X(Flag, tab_taken, false, Saved)                  \
    X(Flag, celos_taken, false, Saved) X(Flag, key3_taken, false, Saved)                   \
    X(Flag, board_taken, false, Saved)                                                     \
    /* use flags */                                                                        \
    X(Flag, cloves1_hit, false, Saved) X(Flag, cloves2_hit, false, Saved)                  \
    X(Flag, cloves_hit, false, Saved) X(Flag, handwash_hit, false, Saved)                  \
    X(Flag, finalkey_hit, false, Saved) X(Flag, remote_hit, false, Saved)                  \
    X(Flag, plate_hit, false, Saved) X(Flag, brush_hit, false, Saved)                      \
    X(Flag, paper_hit, false, Saved) X(Flag, cutter_hit, false, Saved)                     \
    X(Flag, key_hit, false, Saved) X(Flag, net_hit, false, Saved)                          \
    X(Flag, handle_hit, false, Saved) X(Flag, cloth1_hit, false, Saved)                    \
    X(Flag, cone_hit, false, Saved) X(Flag, knife1_hit, false, Saved)                      \
    X(Flag, knife2_hit, false, Saved) X(Flag, knife3_hit, false, Saved)                    \
    X(Flag, fingerprint_hit, false, Saved) X(Flag, bottle1_hit, false, Saved)              \
    X(Flag, sheet1_hit, false, Saved) X(Flag, sheet2_hit, false, Saved)                    \
    X(Flag, sheet3_hit, false, Saved) X(Flag, wood1_hit, false, Saved)                     \
    X(Flag, wood2_hit, false, Saved) X(Flag, wood3_hit, false, Saved)                      \
    X(Flag, blade1_hit, false, Saved) X(Flag, blade2_hit, false, Saved)                    \
    X(Flag, blade3_hit, false, Saved) X(Flag, silver1_hit, false, Saved)                   \
    X(Flag, silver2_hit, false, Saved) X(Flag, silver3_hit, false, Saved)                  \
    X(Flag, tape_hit, false, Saved) X(Flag, wire_hit, false, Saved)                        \
    X(Flag, pin_hit, false, Saved) X(Flag, battery_hit, false, Saved)                      \
    X(Flag, remote1_hit, false, Saved) X(Flag, tab_hit, false, Saved)                      \
    X(Flag, sissor1_hit, false, Saved) X(Flag, sissor2_hit, false, Saved)                  \
    X(Flag, keypiece_hit, false, Saved) X(Flag, redball_hit, false, Saved)                 \
    X(Flag, blueball_hit, false, Saved) X(Flag, yellowball_hit, false, Saved)              \
    X(Flag, combus_hit, false, Saved) X(Flag, bobble1_hit, false, Saved)                   \
    X(Flag, bobble2_hit, false, Saved) X(Flag, bobble3_hit, false, Saved)                  \
    X(Flag, cut_hit, false, Saved) X(Flag, finalkey1_hit, false, Saved)                    \
    /* solved flags */                                                                     \
    X(Flag, colordone, false, Saved) X(Flag, num3579, false, Saved)                        \
    X(Flag, num536, false, Saved) X(Flag, nmz, false, Saved)                               \
    X(Flag, num9847, false, Saved) X(Flag, num7894, false, Saved)                          \
    X(Flag, num2496, false, Saved) X(Flag, num6453, false, Saved)                          \
    X(Flag, symboldone, false, Saved) X(Flag, num135, false, Saved)                        \
    X(Flag, symboldone1, false, Saved) X(Flag, arrowdone, false, Saved)                    \
    X(Flag, temp, false, Saved) X(Flag, num29, false, Saved)                               \
    X(Flag, colordone1, false, Saved) X(Flag, movedone, false, Saved)                      \
    /* hint marks */                                                                       \
    X(Flag, hint1, false, Saved) X(Flag, hint2, false, Saved) X(Flag, hint3, false, Saved) \
    X(Flag, hint4, false, Saved) X(Flag, hint5, false, Saved) X(Flag, hint6, false, Saved) \
    X(Flag, hint7, false, Saved) X(Flag, hint8, false, Saved) X(Flag, hint9, false, Saved) \
    X(Flag, hint10, false, Saved) X(Flag, hint11, false, Saved)                            \
    /* click marks */                                                                      \
    X(Flag, click1, false, Saved) X(Flag, click2, false, Saved)                            \
    X(Flag, click3, false, Saved) X(Flag, click4, false, Saved)                            \
    X(Flag, click5, false, Saved) X(Flag, click6, false, Saved)                            \
    X(Flag, click7, false, Saved) X(Flag, click8, false, Saved)                            \
    X(Flag, click9, false, Saved) X(Flag, click10, false, Saved)                           \
    X(Flag, click11, false, Saved) X(Flag, click12, false, Saved)                          \
    X(Flag, click13, false, Saved) X(Flag, click14, false, Saved)

#define ESCAPE_MYVAR_CTYPE_Flag bool
#define ESCAPE_MYVAR_CTYPE_Number int

// Every field's place in the table, in declaration order.
enum class FieldId : std::uint8_t {
#define ESCAPE_MYVAR_ID(type, name, initial, role) name,
    ESCAPE_MYVAR_FIELDS(ESCAPE_MYVAR_ID)
#undef ESCAPE_MYVAR_ID
};

// A handle on one field of the record, for the tables of the game (locks, pickups, steps,
// views): the field's place in the record's table, or none. Tables name fields through
// `F::<name>` below, never by a string, so that a misspelt flag fails to compile.
struct FieldRef {
    static constexpr std::uint8_t kNone = 0xFF;
    std::uint8_t slot = kNone;

    constexpr FieldRef() = default;
    constexpr FieldRef(FieldId id) : slot(static_cast<std::uint8_t>(id)) {}

    constexpr bool valid() const { return slot != kNone; }
    constexpr explicit operator bool() const { return valid(); }
    constexpr std::size_t index() const { return slot; }
    constexpr FieldId id() const { return static_cast<FieldId>(slot); }
    // The field's name as scripts, the saved game and the art spell it; empty for none.
    std::string_view name() const;
    friend constexpr bool operator==(FieldRef, FieldRef) = default;
};

// Writes the field's name, for logs and test messages.
std::ostream& operator<<(std::ostream& out, FieldRef ref);

// The typed handles: F::bottle_taken is a FlagRef, F::RoundCount a NumberRef.
template <class T>
struct TypedFieldRef : FieldRef {
    using value_type = T;
    constexpr TypedFieldRef() = default;
    constexpr explicit TypedFieldRef(FieldId id) : FieldRef(id) {}
};
using FlagRef = TypedFieldRef<bool>;
using NumberRef = TypedFieldRef<int>;

// One handle per field, spelt as the field: `F::bottle_taken`, `F::hint1`, `F::TopCount`.
namespace F {
#define ESCAPE_MYVAR_HANDLE(type, name, initial, role) inline constexpr type##Ref name{FieldId::name};
ESCAPE_MYVAR_FIELDS(ESCAPE_MYVAR_HANDLE)
#undef ESCAPE_MYVAR_HANDLE
}  // namespace F

class MyVar {
public:
    enum class FieldType { Flag, Number };

    // One row of the record's table. `flag` or `number` names the member, the other is
    // null; the row reads and writes that member of a given record.
    struct Field {
        std::string_view name;
        FieldType type;
        int initial;       // false/true as 0/1 for flags
        bool saved;        // part of the saved game
        bool keptByReset;  // reset_fun leaves it alone
        bool MyVar::*flag;
        int MyVar::*number;

        // Flags read as 0 or 1; setting a flag stores value != 0.
        int get(const MyVar& record) const { return flag ? (record.*flag ? 1 : 0) : record.*number; }
        void set(MyVar& record, int value) const {
            if (flag) {
                record.*flag = value != 0;
            } else {
                record.*number = value;
            }
        }
    };

    // A record as at program start: every field at its initial value, no store.
    MyVar() = default;
    // One record per game: a copy would be a second world that nothing saves.
    MyVar(const MyVar&) = delete;
    MyVar& operator=(const MyVar&) = delete;

#define ESCAPE_MYVAR_DECLARE(type, name, initial, role) ESCAPE_MYVAR_CTYPE_##type name = initial;
    ESCAPE_MYVAR_FIELDS(ESCAPE_MYVAR_DECLARE)
#undef ESCAPE_MYVAR_DECLARE

    // The saved game's store, opened by the game at start; not owned, never reset.
    platform::LocalStore* so = nullptr;

    // Back to the initial values for a new game, service flags included; `so` and
    // `lastFrame` stay.
    void reset_fun();

    // The field holds a nonzero value; false for no field.
    bool isSet(FieldRef ref) const { return ref && field(ref).get(*this) != 0; }
    // Sets the field to 1; no field changes nothing.
    void mark(FieldRef ref) {
        if (ref) field(ref).set(*this, 1);
    }
    int get(FieldRef ref) const { return field(ref).get(*this); }
    void set(FieldRef ref, int value) { field(ref).set(*this, value); }
    // Typed access: a flag's bool, a number's int.
    bool& at(FlagRef ref) { return this->*field(ref).flag; }
    int& at(NumberRef ref) { return this->*field(ref).number; }
    bool at(FlagRef ref) const { return this->*field(ref).flag; }
    int at(NumberRef ref) const { return this->*field(ref).number; }

    // Every field in declaration order.
    static std::span<const Field> fields();
    // The field called `name` (exact spelling), or null. Only names from outside the
    // code (a script, the saved game, the art) are looked up; the code uses `F::<name>`.
    static const Field* find(std::string_view name);
    // The handle of the field called `name`, or none.
    static FieldRef handle(std::string_view name);
    // The row of a handle's field; `ref` must be valid.
    static const Field& field(FieldRef ref) { return fields()[ref.index()]; }
};

}  // namespace escape::state

namespace escape {
// Every subsystem names a field as `F::<name>`.
namespace F = state::F;
}  // namespace escape
