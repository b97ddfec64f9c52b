#include "shell/art_expectations.h"

#include <string>

namespace escape::shell {

namespace {

struct ViewArt {
    const char* id;          // suffix of the symbol names: "Main", "F1" ... "F5"
    int zones;               // zones m1 .. mN
    std::vector<const char*> loose;  // loose items, by instance name
};

// The six views in root-frame order ("main", "f1" ... "f5").
const std::vector<ViewArt>& views() {
    static const std::vector<ViewArt> table = {
        {"Main", 5, {"bottle", "paper"}},
        {"F1", 5, {"opener", "cell"}},
        {"F2", 6, {"battery"}},
        {"F3", 6, {"brush", "clue3", "cloth1", "cloth2"}},
        {"F4", 5, {"board"}},
        {"F5", 5, {"charger", "bowl", "cup"}},
    };
    return table;
}

}  // namespace

std::vector<platform::SymbolExpectation> shellArtExpectations() {
    std::vector<platform::SymbolExpectation> out;
    out.push_back({"Root",
                   10,
                   {"playpage", "instrcutionpage", "main", "f1", "f2", "f3", "f4", "f5", "finalpages"},
                   {"splash", "play_btn", "loadbtn", "rateBtn", "next_btns", "dor1", "dor2", "dor3", "dor4", "dor5",
                    "dor6", "timer_txt", "Right_btn", "Left_btn", "Up_btn", "Down_btn", "pause_btn", "pauseBg",
                    "total_txt", "again_btn", "BlackTween"}});
    out.push_back({"Splash", 274, {}, {}});
    out.push_back({"PauseButton", 2, {}, {}});
    out.push_back({"PauseOverlay", 1, {}, {"btn"}});
    for (const ViewArt& v : views()) {
        out.push_back({std::string("ViewWrapper") + v.id, 1, {}, {"dor", "Down_btn"}});
        platform::SymbolExpectation content{std::string("View") + v.id, 1, {}, {}};
        for (int k = 1; k <= v.zones; ++k) {
            std::string zone = "m" + std::to_string(k);
            content.children.push_back(zone);
            bool ballZone = std::string(v.id) == "F1" && k == 4;  // its drop animations live on frames 3 to 5
            out.push_back({std::string("Zone") + v.id + "M" + std::to_string(k), ballZone ? 5 : 2, {}, {}});
        }
        for (const char* item : v.loose) content.children.push_back(item);
        out.push_back(std::move(content));
    }
    return out;
}

}  // namespace escape::shell
