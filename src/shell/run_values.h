// The controller's per-run values: what one run of the game keeps outside the world
// record. Owned by Ads; the clock, the saved game and the ad schedule read and write it.
#pragma once

#include <string>
#include <vector>

namespace escape::shell {

struct RunValues {
    bool gametimeStart = false;  // play has started: the clock, ad countdown and banner act
    bool gameStatus = false;     // the game has ended (final door, end screen)
    bool gametimePause = false;  // paused with the pause button
    bool timedeactive = false;   // the application is in the background during play
    bool once = false;           // the once-per-run set-up of the first view has run
    int timerunss = 0;           // counted seconds of play
    int score = 0;               // seven points per counted second
    std::string min = "0";       // minutes part of the clock text
    std::string sec = "0";       // seconds part of the clock text
    int timeCnt = 0;             // seconds left until the next ad break
    std::vector<int> array;      // item ids in the inventory bar, most recent first
    int total = 60;              // number of item icons in the inventory bar
    bool adStatus = false;       // the ad break was frozen by a deactivation

    // Kept only so that the saved game writes them as it always has; play never reads
    // them back (the next run replaces them before any use).
    unsigned gid = 0;         // handle of the clock's repeating timer
    unsigned cleartimer = 0;  // handle of the drop guard's last one-shot timer
    int ans = 0;              // item id of the inventory icon last pressed
    bool dragTokenMade = false;  // the drag token exists (saved as a clip reference)
    std::string anothermov;      // instance name of the inventory icon last pressed
    std::vector<int> arr;        // always empty
    std::vector<int> dummyarry;  // always empty
};

}  // namespace escape::shell
