#include "shell/descriptions.h"

#include <algorithm>
#include <string_view>

#include "guide/steps.h"
#include "inventory/catalogue.h"
#include "platform/clip.h"
#include "platform/text_catalogue.h"
#include "state/house_views.h"

namespace escape::shell {

using platform::Clip;

namespace {

// Controls drawn as a picture alone, named as a sighted player reads the picture.
struct ControlName {
    std::string_view instance;
    std::string_view name;
};
constexpr ControlName kControlNames[] = {
    {"pause_btn", platform::N_("Pause")},
    {"Up_btn", platform::N_("Go up")},
    {"Left_btn", platform::N_("Turn left")},
    {"Right_btn", platform::N_("Turn right")},
    {"walk_btn", platform::N_("The whole solution")},
    {"rateBtn", platform::N_("Rate the game")},
    {"Down_btn", platform::N_("Step back")},
    {"Up_Arr", platform::N_("More of the bag below")},
    {"Down_Arr", platform::N_("More of the bag above")},
    {"btn", platform::N_("Close")},
    {"close", platform::N_("Close")},
    {"revealEye", platform::N_("Show what reacts")},
};

// A text broken over lines in its box is one sentence to the ear.
void append(std::vector<std::string>& out, std::string_view part) {
    if (part.empty()) return;
    std::string& p = out.emplace_back(part);
    std::replace(p.begin(), p.end(), '\n', ' ');
}

void collectShown(const Clip& clip, const platform::Texts& texts, std::vector<std::string>& out) {
    if (!clip.visible() || clip.alpha() <= 0) return;
    if (const platform::Symbol* s = clip.symbol()) {
        if (!s->describe.empty()) {
            append(out, texts.tr(s->describe));
            return;
        }
        for (const platform::Shape& shape : s->shapes) {
            if (shape.kind == platform::ShapeKind::Text && shape.span.holds(clip.currentFrame())) {
                append(out, texts.tr(shape.text));
            }
        }
    }
    if (clip.isTextField()) append(out, texts.isEnglish() ? clip.text() : clip.shownText());
    for (const auto& kid : clip.children()) collectShown(*kid, texts, out);
}

// The zone number of "m<k>" directly in a view's content, or 0.
int zoneNumber(const Clip& clip) {
    const std::string& n = clip.name();
    const Clip* content = clip.parent();
    if (n.size() < 2 || n[0] != 'm' || !content || content->name() != "dor") return 0;
    int k = 0;
    for (char ch : std::string_view(n).substr(1)) {
        if (ch < '0' || ch > '9') return 0;
        k = k * 10 + (ch - '0');
    }
    return k;
}

}  // namespace

void shownParts(const Clip& clip, const platform::Texts& texts, std::vector<std::string>& out) {
    out.clear();
    collectShown(clip, texts, out);
}

std::string describeShown(const Clip& clip, const platform::Texts& texts) {
    std::vector<std::string> parts;
    shownParts(clip, texts, parts);
    return joinParts(parts);
}

std::string joinParts(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::string focusName(const Clip& clip, const platform::Texts& texts) {
    if (const platform::Symbol* s = clip.symbol(); s && !s->describe.empty()) return std::string(texts.tr(s->describe));
    // A piece of furniture: named as the hints name it.
    if (const int zone = zoneNumber(clip); zone != 0) {
        const Clip* wrapper = clip.parent() ? clip.parent()->parent() : nullptr;
        for (const state::HouseView& v : state::kHouseViews) {
            if (wrapper && v.wrapper == wrapper->name()) return std::string(texts.tr(guide::zoneName(v.label, zone)));
        }
    }
    // An item: its icon in the bar, or lying loose in a view or a close-up.
    if (const int id = inventory::iconId(clip.name()); id != 0 && clip.parent() && clip.parent()->name() == "content") {
        if (const inventory::ItemInfo* item = inventory::item(id); item && !item->label.empty()) {
            return std::string(texts.tr(item->label));
        }
    }
    for (const inventory::ItemInfo& item : inventory::catalogue()) {
        if (!item.name.empty() && item.name == clip.name() && !item.label.empty()) return std::string(texts.tr(item.label));
    }
    // An arrow names its room on its label.
    if (const Clip* label = clip.child("label"); label && label->isTextField() && !label->text().empty()) {
        return texts.isEnglish() ? label->text() : label->shownText();
    }
    for (const ControlName& c : kControlNames) {
        if (c.instance == clip.name()) return std::string(texts.tr(c.name));
    }
    // In a close-up: its click area acts on the furniture; a dial says what it shows.
    const Clip* zone = &clip;
    while (zone && zoneNumber(*zone) == 0) zone = zone->parent();
    if (clip.name() == "hit") {
        return zone ? platform::fillIn(texts.tr(platform::N_("Put it on the {1}")), {focusName(*zone, texts)})
                    : std::string(texts.tr(platform::N_("Put it on what you look at")));
    }
    if (clip.name() == "cc" && zone) return platform::fillIn(texts.tr(platform::N_("Press the {1}")), {focusName(*zone, texts)});
    std::string shown = describeShown(clip, texts);
    if (clip.name().size() == 2 && clip.name()[0] == 'd' && clip.name()[1] >= '1' && clip.name()[1] <= '9') {
        return platform::fillIn(texts.tr(platform::N_("Dial {1}: {2}")), {clip.name().substr(1), shown});
    }
    if (!shown.empty()) return shown;
    return clip.name();
}

}  // namespace escape::shell
