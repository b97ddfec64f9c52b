// The controller's per-run values: what one run of the game keeps outside the world
// record. Owned by the controller; the clock, the saved game, the inventory and the ad
// schedule read and write it.
// One field list below declares each value once; the controller's table of fields that
// scripts can read is built from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace escape::state {

// X(type, name, initial, reading)
//   reading: how a script reads the value back
//     Value    - as it stands ("true", "12", "0", "[3,7]"; a value never given reads "none")
//     ClipName - the instance name of a clip, read as the clip's dot path ("none" if empty)
#define ESCAPE_RUN_VALUES(X)                                                                      \
    X(bool, gametimeStart, false, Value)  /* play has started: the clock, ad countdown, banner act */ \
    X(bool, gameStatus, false, Value)     /* the game has ended (final door, end screen) */        \
    X(bool, gametimePause, false, Value)  /* paused with the pause button */                       \
    X(bool, timedeactive, false, Value)   /* the application is in the background during play */   \
    X(bool, once, false, Value)           /* the once-per-run set-up of the first view has run */  \
    X(int, timerunss, 0, Value)           /* counted seconds of play */                            \
    X(int, score, 0, Value)               /* seven points per counted second */                    \
    X(std::string, min, "0", Value)       /* minutes part of the clock text */                     \
    X(std::string, sec, "0", Value)       /* seconds part of the clock text */                     \
    X(int, timeCnt, 0, Value)             /* seconds left until the next ad break */               \
    X(std::vector<int>, array, {}, Value) /* item ids in the inventory bar, most recent first */   \
    X(int, total, 60, Value)              /* number of item icons in the inventory bar */          \
    X(bool, adStatus, false, Value)       /* the ad break was frozen by a deactivation */          \
    /* Kept so that the saved game writes them as it always has; play never reads them */      \
    /* back (the next run replaces them before any use). */                                    \
    X(unsigned, gid, 0, Value)                       /* handle of the clock's repeating timer */   \
    X(unsigned, cleartimer, 0, Value)                /* handle of the drop guard's last timer */   \
    X(int, ans, 0, Value)                            /* item id of the icon last pressed */        \
    X(std::string, dummymovieclip, "", ClipName)     /* the drag token, once an icon was pressed */ \
    X(std::string, anothermov, "", ClipName)         /* the inventory icon last pressed */         \
    X(std::vector<int>, arr, {}, Value)              /* always empty */                            \
    X(std::vector<int>, dummyarry, {}, Value)        /* always empty */                            \
    X(std::vector<int>, backArray, {}, Value)        /* always empty */                            \
    X(std::vector<int>, puzzlearry, {}, Value)       /* always empty */                            \
    X(int, ksk, 0, Value)                            /* always 0 */                                \
    X(int, objectTaken, 0, Value)                    /* always 0 */                                \
    X(int, gesec, 0, Value)                          /* always 0 */                                \
    X(int, sub, 0, Value)                            /* always 0 */                                \
    X(int, mm, 0, Value)                             /* always 0 */                                \
    X(std::optional<std::string>, pFrame, {}, Value) /* a text never given a value */             \
    X(std::optional<std::string>, bgSndObj, {}, Value)    /* a sound never given */                \
    X(std::optional<std::string>, subSoundObj, {}, Value) /* a sound never given */                \
    X(std::optional<std::string>, sizingMc, {}, Value)    /* a clip never given */

struct RunValues {
#define ESCAPE_RUN_VALUE_MEMBER(type, name, initial, reading) type name = initial;
    ESCAPE_RUN_VALUES(ESCAPE_RUN_VALUE_MEMBER)
#undef ESCAPE_RUN_VALUE_MEMBER
};

}  // namespace escape::state
