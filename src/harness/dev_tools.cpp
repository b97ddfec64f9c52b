/*
 * Reports what a running game holds as lines of text and applies typed maker commands to it. The
 * constructor notes the value of every record field, and the dump lists the fields that now differ
 * from those notes. A command line is split into words, its word count is checked, and one method
 * per command does the work. Each of them refuses with a reason in error before it changes
 * anything. Giving an item and jumping to a view also need the game to be in play with free input,
 * while setting a field and saving do not.
 */
#include "harness/dev_tools.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "inventory/catalogue.h"
#include "shell/play_clock.h"
#include "state/house_views.h"
#include "state/my_var.h"

namespace escape::harness {

using state::MyVar;

namespace {

// Writes flags as words and counts as digits, both forms that set reads back.
std::string fieldValue(const MyVar::Field& f, int v) {
    if (f.type == MyVar::FieldType::Flag) return v ? "true" : "false";
    return std::to_string(v);
}

// The fields play itself moves with the view and the services; setting them by hand would
// leave the screen and the record disagreeing.
constexpr std::string_view kMovedByPlay[] = {"lastFrame", "TopCount", "HitClip", "cframe"};

// The whole text must be a number that fits an int: "12" passes, while "12x", "" and "99999999999"
// fail. A minus sign is accepted, so callers check the range themselves.
bool wholeNumber(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

std::string viewLabels() {
    std::string s;
    for (const state::HouseView& v : state::kHouseViews) s += (s.empty() ? "" : ", ") + std::string(v.label);
    return s;
}

}  // namespace

// Values go in table order, so that start_[i] belongs to fields()[i] when dump compares them.
DevTools::DevTools(shell::Game& game) : game_(game) {
    for (const MyVar::Field& f : MyVar::fields()) start_.push_back(f.get(game_.record()));
}

std::vector<std::string> DevTools::dump() const {
    shell::Ads& ads = *game_.controller();
    const platform::Clip* root = game_.stage().root();
    const std::string label = root ? root->currentLabel() : std::string();
    const state::RunValues& v = ads.values();
    std::vector<std::string> lines;
    lines.push_back("root.label " + (label.empty() ? std::string("none") : label));
    lines.push_back("TopCount " + std::to_string(game_.record().TopCount));
    lines.push_back("bar " + ads.inspect("array").value_or("[]"));
    std::string changed;
    const auto fields = MyVar::fields();
    for (std::size_t i = 0; i < fields.size() && i < start_.size(); ++i) {
        const int now = fields[i].get(game_.record());
        // A field that moved and came back to its first value is not listed. A count that went
        // from 0 to 2 shows as NAME=2.
        if (now == start_[i]) continue;
        changed += (changed.empty() ? "" : " ") + std::string(fields[i].name) + "=" + fieldValue(fields[i], now);
    }
    lines.push_back("changed " + (changed.empty() ? std::string("none") : changed));
    lines.push_back("clock " + shell::clockText(v.timerunss) + " (" + std::to_string(v.timerunss) +
                    " s counted, score " + std::to_string(v.score) + (v.gametimePause ? ", paused" : "") + ")");
    lines.push_back("countdown " + std::to_string(v.timeCnt) + " s to the next ad break (" +
                    (ads.adSchedule().countdownRunning() ? "running" : "stopped") + ")");
    return lines;
}

bool DevTools::run(const std::string& command, std::string& error) {
    const std::vector<std::string> w = words(command);
    if (w.empty()) {
        error = "type a command: give ITEM, set FIELD VALUE, goto LABEL, save";
        return false;
    }
    // n leaves out the command word: set with its two arguments is three words. The && after each
    // call keeps w[1] and w[2] from being read when they are absent.
    auto takes = [&](std::size_t n, const char* form) {
        if (w.size() == n + 1) return true;
        error = w[0] + " takes " + form;
        return false;
    };
    if (w[0] == "give") return takes(1, "an item id") && give(w[1], error);
    if (w[0] == "set") return takes(2, "FIELD VALUE") && set(w[1], w[2], error);
    if (w[0] == "goto") return takes(1, "a view label") && jump(w[1], error);
    if (w[0] == "save") return takes(0, "nothing") && save(error);
    error = "unknown command \"" + w[0] + "\" (give ITEM, set FIELD VALUE, goto LABEL, save)";
    return false;
}

bool DevTools::inPlay(const char* command, std::string& error) const {
    const platform::Clip* root = game_.stage().root();
    if (!root || !state::viewByLabel(root->currentLabel())) {
        error = std::string(command) + " works in play, on a house view; start or continue a game first";
        return false;
    }
    // A held item also locks input, so this test comes before the lock test to give the more exact
    // reason.
    if (game_.controller()->inventory().drops().inHand()) {
        error = std::string(command) + ": an item is in hand; let it go first";
        return false;
    }
    // What locks input (a take, a close-up opening, an ad break) is not done yet; play
    // itself waits for it.
    if (game_.controller()->inputLocked()) {
        error = std::string(command) + ": the game is busy (input is locked); wait until it is free";
        return false;
    }
    return true;
}

bool DevTools::give(const std::string& text, std::string& error) {
    int id = 0;
    const inventory::ItemInfo* info = wholeNumber(text, id) ? inventory::item(id) : nullptr;
    // Text that is no number leaves info null and ends here too, as does any id beyond kUsedItems.
    if (!info || id > inventory::kUsedItems) {
        error = "give takes an item id from 1 to " + std::to_string(inventory::kUsedItems) + ", not \"" + text + "\"";
        return false;
    }
    if (info->counted) {
        error = "item " + text + " is a counted stack: set its pieces instead (for example set RoundCount 1)";
        return false;
    }
    // Tested after the argument, so a bad id is reported as such even outside play.
    if (!inPlay("give", error)) return false;
    const auto& bar = game_.controller()->values().array;
    if (std::find(bar.begin(), bar.end(), id) != bar.end()) {
        error = "item " + text + " is already in the bar";
        return false;
    }
    game_.controller()->subtakeInv(id);
    // Removes at once what the take discarded, since no game event follows to do it.
    game_.stage().flushDiscarded();
    return true;
}

bool DevTools::set(const std::string& name, const std::string& text, std::string& error) {
    const MyVar::Field* f = MyVar::find(name);
    if (!f) {
        error = "MyVar has no field \"" + name + "\"";
        return false;
    }
    if (std::find(std::begin(kMovedByPlay), std::end(kMovedByPlay), name) != std::end(kMovedByPlay)) {
        error = name + " follows the view on screen; use goto or play to change it";
        return false;
    }
    if (!f->saved) {
        error = name + " follows the services (network, walkthrough offer); it cannot be set";
        return false;
    }
    // Stays 0 for "false" and "0", which pass the flag test without an assignment.
    int value = 0;
    if (f->type == MyVar::FieldType::Flag) {
        if (text == "true" || text == "1") {
            value = 1;
        } else if (text != "false" && text != "0") {
            error = name + " is a flag: set it to true or false, not \"" + text + "\"";
            return false;
        }
    } else if (!wholeNumber(text, value) || value < 0 || value > 1000) {
        error = name + " is a count: set it to a whole number from 0 to 1000, not \"" + text + "\"";
        return false;
    }
    // Writes the record directly, without a jump to another view, so this works with a close-up
    // open as well.
    f->set(game_.record(), value);
    return true;
}

bool DevTools::jump(const std::string& label, std::string& error) {
    if (!state::viewByLabel(label)) {
        error = "goto takes a view label (" + viewLabels() + "), not \"" + label + "\"";
        return false;
    }
    if (!inPlay("goto", error)) return false;
    // TopCount is 0 when no close-up is open; a value of 12 would be reported as zone m12.
    if (game_.record().TopCount != 0) {
        error = "goto: a close-up is open (zone m" + std::to_string(game_.record().TopCount) + "); leave it with Down first";
        return false;
    }
    // The same jump the arrows make: the view's frame script sets the view up.
    game_.stage().root()->gotoAndStop(label);
    game_.stage().flushDiscarded();
    return true;
}

bool DevTools::save(std::string& error) {
    // once is the only condition: an open close-up or locked input does not make this command
    // refuse.
    if (!game_.controller()->values().once) {
        error = "save: no run is under way yet, nothing to save";
        return false;
    }
    game_.controller()->saveFun();
    return true;
}

}  // namespace escape::harness
