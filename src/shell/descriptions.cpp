#include "shell/descriptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "guide/steps.h"
#include "inventory/catalogue.h"
#include "platform/clip.h"
#include "platform/text_catalogue.h"
#include "scenes/lock_table.h"
#include "shell/keyboard_play.h"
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

// The arrows in the order a room's line names them.
constexpr std::string_view kArrows[] = {"Left_btn", "Right_btn", "Up_btn"};

// How many dials a lock has, in words, as the lock's line counts them.
struct DialCount {
    std::size_t dials;
    std::string_view numbers, pictures;
};
constexpr DialCount kDialCounts[] = {
    {3, platform::N_("three number dials:"), platform::N_("three picture dials:")},
    {4, platform::N_("four number dials:"), platform::N_("four picture dials:")},
    {5, platform::N_("five number dials:"), platform::N_("five picture dials:")},
    {9, platform::N_("nine number dials:"), platform::N_("nine picture dials:")},
};
constexpr std::string_view kDigitDial = "DigitDial";
constexpr std::string_view kItemPicture = "ItemPic";

// The art's description of what `clip` shows on its frame; empty when there is none.
const std::string& describedAt(const Clip& clip) {
    static const std::string kNone;
    return clip.symbol() ? clip.symbol()->describeAt(clip.currentFrame()) : kNone;
}

// A text broken over lines in its box is one sentence to the ear.
void append(std::vector<std::string>& out, std::string_view part) {
    if (part.empty()) return;
    std::string& p = out.emplace_back(part);
    std::replace(p.begin(), p.end(), '\n', ' ');
}

// The same words, whatever their case ("Right glove" under the picture of the right glove).
bool sameWords(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// The number after `prefix` in `name` ("ItemPic7" -> 7), or 0.
int numberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    int n = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    return ec == std::errc{} && end == last && first != last ? n : 0;
}

// "three number dials:" before the first dial of a dial lock.
void appendDialHeading(const Clip& lock, const platform::Texts& texts, std::vector<std::string>& out) {
    const platform::Symbol* s = lock.symbol();
    const scenes::LockRow* row = s ? scenes::lockBySymbol(s->name) : nullptr;
    if (!row) return;
    for (const DialCount& c : kDialCounts) {
        if (c.dials == row->targets.size()) append(out, texts.tr(row->dialSymbol == kDigitDial ? c.numbers : c.pictures));
    }
}

void collectShown(const Clip& clip, const platform::Texts& texts, std::vector<std::string>& out) {
    if (!clip.visible() || clip.alpha() <= 0) return;
    const platform::Symbol* s = clip.symbol();
    // An item's picture is the item, wherever it is drawn; beside its own caption ("TV
    // remote" on a take button) it is said once.
    if (const int id = s ? numberAfter(s->name, kItemPicture) : 0; id != 0) {
        if (const inventory::ItemInfo* item = inventory::item(id); item && !item->label.empty()) {
            const std::string_view label = texts.tr(item->label);
            if (out.empty() || !sameWords(out.back(), label)) append(out, label);
            return;
        }
    }
    const std::string& description = describedAt(clip);
    const bool described = !description.empty();
    // The description tells the drawing and its unnamed decoration; what the code names (a
    // dial, a reward, a close-up's box) says what it shows itself. A dial lock's front
    // draws the pictures its dials start on, which the dials say once they are out.
    const bool decorationTold = described || (s && scenes::lockBySymbol(s->name));
    if (described) {
        append(out, texts.tr(description));
    } else if (s) {
        for (const platform::Shape& shape : s->shapes) {
            if (shape.kind == platform::ShapeKind::Text && shape.span.holds(clip.currentFrame())) {
                append(out, texts.tr(shape.text));
            }
        }
    }
    if (clip.isTextField() && !described) append(out, texts.isEnglish() ? clip.text() : clip.shownText());
    for (const auto& kid : clip.children()) {
        if (decorationTold && kid->name().empty()) continue;
        if (kid->name() == "d1" && kid->visible()) appendDialHeading(clip, texts, out);
        collectShown(*kid, texts, out);
    }
}

// The zone number of "m<k>" directly in a view's content, or 0.
int zoneNumber(const Clip& clip) {
    const Clip* content = clip.parent();
    if (!content || content->name() != "dor") return 0;
    return numberAfter(clip.name(), "m");
}

// The zone a view's display of furniture belongs to ("dresser_m3" -> 3), or 0.
int displayedZone(const Clip& clip) {
    const std::string& n = clip.name();
    const auto at = n.rfind("_m");
    return at == std::string::npos ? 0 : numberAfter(std::string_view(n).substr(at + 1), "m");
}

const state::HouseView* viewOfContent(const Clip& content) {
    const Clip* wrapper = content.parent();
    if (!wrapper || content.name() != "dor") return nullptr;
    for (const state::HouseView& v : state::kHouseViews) {
        if (v.wrapper == wrapper->name()) return &v;
    }
    return nullptr;
}

// A piece of furniture by name, as the hints name it.
std::string zoneShortName(const Clip& zone, int k, const platform::Texts& texts) {
    const state::HouseView* view = viewOfContent(*zone.parent());
    return view ? std::string(texts.tr(guide::zoneName(view->label, k))) : zone.name();
}

// A piece of furniture as the player sees it in its view: its description, then what the
// room shows of what was done to it (a drawer pulled out, a lock open, what still lies there).
std::string zoneGlance(const Clip& zone, int k, const platform::Texts& texts) {
    std::vector<std::string> parts;
    const std::string& d = describedAt(zone);
    parts.push_back(d.empty() ? zoneShortName(zone, k, texts) : std::string(texts.tr(d)));
    for (const auto& sibling : zone.parent()->children()) {
        if (displayedZone(*sibling) == k) collectShown(*sibling, texts, parts);
    }
    return joinParts(parts);
}

// The item a clip named after it hands out (lying loose in a view, or a reward in a
// close-up), or null.
const inventory::ItemInfo* itemHandedOut(const Clip& clip) {
    for (const inventory::ItemInfo& item : inventory::catalogue()) {
        if (!item.name.empty() && item.name == clip.name() && !item.label.empty()) return &item;
    }
    return nullptr;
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
    for (const std::string& p : parts) {
        // A part that ends in a colon leads into the next: "four number dials: 0, 0, 0, 0".
        if (!out.empty()) out += out.back() == ':' ? " " : ", ";
        out += p;
    }
    return out;
}

void roomParts(const Clip& content, const platform::Texts& texts, std::vector<std::string>& out) {
    out.clear();
    const state::HouseView* view = viewOfContent(content);
    if (!view) return;
    out.push_back(platform::fillIn(texts.tr(platform::N_("{1}:")), {texts.tr(guide::roomName(view->label))}));
    // In the order Tab meets them.
    std::vector<Clip*> things;
    for (const auto& kid : content.children()) {
        if (kid->visible() && kid->alpha() > 0) things.push_back(kid.get());
    }
    KeyboardPlay::sortForReading(things);
    for (const Clip* kid : things) {
        if (const int k = zoneNumber(*kid); k != 0) {
            out.push_back(zoneShortName(*kid, k, texts));
        } else if (const inventory::ItemInfo* item = itemHandedOut(*kid)) {
            out.emplace_back(texts.tr(item->label));
        } else if (displayedZone(*kid) == 0 && kid->name().empty()) {
            // Drawn in the room for itself (a poster): told whole, as nothing else tells it.
            collectShown(*kid, texts, out);
        }
    }
    const Clip* root = content.parent() ? content.parent()->parent() : nullptr;
    for (std::string_view arrow : kArrows) {
        const Clip* a = root ? root->child(arrow) : nullptr;
        // An arrow that leads nowhere has no room on its label.
        const Clip* label = a ? a->child("label") : nullptr;
        if (a && a->onScreen() && label && !label->text().empty()) out.push_back(focusName(*a, texts));
    }
}

void screenParts(const Clip& shown, const platform::Texts& texts, std::vector<std::string>& out) {
    if (viewOfContent(shown)) {
        roomParts(shown, texts, out);
    } else if (!shown.parent()) {
        // A screen of the root: its picture and the texts it fills in (the score); its
        // buttons are met by Tab.
        out.clear();
        for (const auto& kid : shown.children()) {
            if (kid->onScreen() && (kid->name().empty() || kid->isTextField())) collectShown(*kid, texts, out);
        }
    } else {
        shownParts(shown, texts, out);
    }
}

std::string focusName(const Clip& clip, const platform::Texts& texts) {
    if (const int zone = zoneNumber(clip); zone != 0 && clip.currentFrame() == 1) return zoneGlance(clip, zone, texts);
    if (const std::string& d = describedAt(clip); !d.empty()) return std::string(texts.tr(d));
    // An item: its icon in the bar, or lying loose in a view or a close-up.
    if (const int id = inventory::iconId(clip.name()); id != 0 && clip.parent() && clip.parent()->name() == "content") {
        if (const inventory::ItemInfo* item = inventory::item(id); item && !item->label.empty()) {
            return std::string(texts.tr(item->label));
        }
    }
    // What Enter does to it is what the player wants to hear.
    if (const inventory::ItemInfo* item = itemHandedOut(clip)) {
        return platform::fillIn(texts.tr(platform::N_("Take the {1}")), {texts.tr(item->label)});
    }
    const ControlName* control = nullptr;
    for (const ControlName& c : kControlNames) {
        if (c.instance == clip.name()) control = &c;
    }
    // An arrow names the room it leads to on its label.
    if (const Clip* label = clip.child("label"); label && label->isTextField() && !label->text().empty()) {
        const std::string& room = texts.isEnglish() ? label->text() : label->shownText();
        return control ? platform::fillIn(texts.tr(platform::N_("{1}: {2}")), {texts.tr(control->name), room}) : room;
    }
    if (control) return std::string(texts.tr(control->name));
    // In a close-up: its click area acts on the furniture; a dial says what it shows.
    const Clip* zone = &clip;
    while (zone && zoneNumber(*zone) == 0) zone = zone->parent();
    const std::string zoneName = zone ? zoneShortName(*zone, zoneNumber(*zone), texts) : std::string();
    if (clip.name() == "hit") {
        return zone ? platform::fillIn(texts.tr(platform::N_("Put it on the {1}")), {zoneName})
                    : std::string(texts.tr(platform::N_("Put it on what you look at")));
    }
    if (clip.name() == "cc" && zone) {
        // A click area of a part of the close-up (a lever, a note) is that part's.
        const Clip* part = clip.parent();
        if (part && part != zone && part->name() != "box") {
            if (std::string what = describeShown(*part, texts); !what.empty()) {
                return platform::fillIn(texts.tr(platform::N_("Press the {1}")), {what});
            }
        }
        return platform::fillIn(texts.tr(platform::N_("Press the {1}")), {zoneName});
    }
    std::string shown = describeShown(clip, texts);
    if (clip.name().size() == 2 && clip.name()[0] == 'd' && clip.name()[1] >= '1' && clip.name()[1] <= '9') {
        return platform::fillIn(texts.tr(platform::N_("Dial {1}: {2}")), {clip.name().substr(1), shown});
    }
    if (!shown.empty()) return shown;
    return clip.name();
}

}  // namespace escape::shell
