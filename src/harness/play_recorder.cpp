/*
 * Hands front-end calls on to the game and writes the matching script lines. A press is not
 * written at once but waits in press_: a release on the same clip makes it a `click`, a release
 * with an item in hand a `drag`, and a key, quit, network or lifecycle change sends it out as a
 * `press` ahead of its own line. Lines carry stage time, so write() can turn the gap since the
 * last one into a `wait`. Paths are found before the game handles a press or release, because
 * handling it may change what is on stage.
 */
#include "harness/play_recorder.h"

#include <cmath>
#include <ostream>
#include <vector>

#include "harness/aim.h"
#include "inventory/drop_rules.h"

namespace escape::harness {

using platform::Clip;

namespace {

std::string pointText(float x, float y) {
    return "(" + std::to_string(std::lround(x)) + ", " + std::to_string(std::lround(y)) + ")";
}

// The clips to try as the path of a pointer action, the nearest first: the clip drawn
// there and its ancestors, each only if its path leads back to it.
std::vector<const Clip*> pathCandidates(const platform::Stage& stage, const Clip* drawn) {
    std::vector<const Clip*> out;
    // The root has no parent and ends the walk without being taken.
    for (const Clip* c = drawn; c && c->parent(); c = c->parent()) {
        std::string path = c->path();
        if (stage.find(path) == c) out.push_back(c);
    }
    return out;
}

}  // namespace

PlayRecorder::PlayRecorder(shell::Game& game, std::ostream& out)
    : game_(game), out_(out), writtenUs_(game.stage().nowUs()) {
    // Taking the network state now keeps advance() from writing a change that came before the
    // recording; the header asks for an offline start instead.
    networkUp_ = game_.controller()->connectivity().hasWifi();
    out_ << "# A play-through of House Escape, recorded with --record. Replay it with\n"
            "#   house-escape --headless --script THIS-FILE --store NEW.db";
    if (!networkUp_) out_ << " --network down";
    out_ << "\n# on a new store (or a copy of the store it was recorded on, when it continues a\n"
            "# saved game). Every action is followed by the root label and the bar it left.\n";
    out_.flush();
}

PlayRecorder::~PlayRecorder() { finish(); }

// The destructor calls this too, so a second call does nothing. The pending press goes out before
// finished_ is set, since write() and writeChecks() drop everything after that.
void PlayRecorder::finish() {
    if (finished_) return;
    flushPress();
    // After a quit the game is over: there is no more time to play.
    if (!game_.finished()) {
        write(nowUs(), "# the end of the recording");
        writeChecks();
    }
    finished_ = true;
    out_.flush();
}

// writtenUs_ moves only by the whole milliseconds written, so a remainder is carried rather than
// lost: from 2,000,000 to 3,500,700 us gives `wait 1500` and leaves 700 us for the next line. A
// time not past writtenUs_ gives no wait.
void PlayRecorder::write(std::int64_t atUs, const std::string& command, const std::string& note) {
    if (finished_) return;
    if (const std::int64_t ms = (atUs - writtenUs_) / 1000; ms > 0) {
        out_ << "wait " << ms << "\n";
        writtenUs_ += ms * 1000;
    }
    if (!note.empty()) out_ << "# " << note << "\n";
    out_ << command << "\n";
}

void PlayRecorder::writeChecks() {
    if (finished_) return;
    const Clip* root = game_.stage().root();
    std::string label = root ? root->currentLabel() : std::string();
    // The runner refuses an `expect` without a value, so an empty label needs a word of its own.
    out_ << "expect root.label " << (label.empty() ? "none" : label) << "\n";
    out_ << "expect Ads.array " << game_.controller()->inspect("array").value_or("[]") << "\n";
    out_.flush();
}

std::string PlayRecorder::pathTo(float x, float y, const Clip* target, std::string& note) const {
    const platform::Stage& stage = game_.stage();
    if (!target) return {};
    bool aboveTarget = false;
    for (const Clip* c : pathCandidates(stage, stage.pointedAt(x, y))) {
        platform::Point at;
        // The replay points at a clip's centre, not where the player pressed, so a candidate
        // counts only if the hit test at that aim point gives the same target.
        if (aimAt(stage, *c, at) && stage.hitTarget(at.x, at.y) == target) {
            if (aboveTarget)
                note = c->path() + " stands for " + target->path() + ", whose own centre reaches something else";
            return c->path();
        }
        // Set only after the target itself was tried, so the note goes with its ancestors and not
        // with a child that stands in for it.
        if (c == target) aboveTarget = true;
    }
    note = "no path's centre reaches " + target->path() + " pressed at " + pointText(x, y) +
           "; the replay may press something else";
    return target->path();
}

// Candidates are judged by the drop rule they give, and having no rule is a result to match too.
// Call it while the item is still in hand, before the game gets the release, because it really
// moves the pointer to try each point.
std::string PlayRecorder::dropPath(float x, float y, std::string& note) {
    shell::Ads& ads = *game_.controller();
    platform::Stage& stage = game_.stage();
    inventory::DragAndDrop& drops = ads.inventory().drops();
    const inventory::DropRule* rule = drops.matchingRule();
    std::vector<const Clip*> candidates;
    if (rule) {
        if (const Clip* place = stage.find(inventory::placePath(*rule))) {
            if (const Clip* hit = place->find(rule->hit)) candidates.push_back(hit);
        }
    }
    const Clip* token = ads.inventory().bar().token();
    for (const Clip* c : pathCandidates(stage, stage.drawnAt(x, y, token))) candidates.push_back(c);
    // The drop tests where the item is let go: try each candidate's point, then put the
    // item back under the real pointer.
    std::string found;
    for (const Clip* c : candidates) {
        platform::Point at;
        if (stage.find(c->path()) != c || !c->onScreen() || !aimAt(stage, *c, at)) continue;
        stage.pointerMove(at.x, at.y);
        const bool same = drops.matchingRule() == rule;
        stage.pointerMove(x, y);
        if (same) {
            found = c->path();
            break;
        }
    }
    if (found.empty()) {
        note = "no path let go over gives the drop made at " + pointText(x, y) + "; the replay may differ";
        if (!candidates.empty()) found = candidates.front()->path();
    }
    return found;
}

// The press stays in press_ marked as written, so its release later becomes a plain `release` and
// a second flush adds nothing.
void PlayRecorder::flushPress() {
    if (!press_ || press_->written) return;
    press_->written = true;
    if (press_->path.empty()) {
        write(press_->atUs, "# a press on nothing at " + pointText(press_->at.x, press_->at.y));
        return;
    }
    write(press_->atUs, "press " + press_->path, press_->note);
    writeChecks();
}

void PlayRecorder::pointerDown(float x, float y) {
    flushPress();
    platform::Stage& stage = game_.stage();
    shell::Ads& ads = *game_.controller();
    Press p;
    p.atUs = nowUs();
    p.at = {x, y};
    Clip* target = stage.hitTarget(x, y);
    if (target) {
        p.target = target->ref();
        p.path = pathTo(x, y, target, p.note);
        // The clip hit may be only a part of an icon, so the item id is looked for up through its
        // parents.
        for (const Clip* c = target; c; c = c->parent()) {
            if (c == ads.inventory().bar().token()) break;
            if (auto id = ads.carriedId(*c)) {
                p.item = *id;
                break;
            }
        }
    }
    game_.pointerDown(x, y);
    p.dragging = p.item != 0 && ads.inventory().drops().inHand();
    press_ = std::move(p);
}

void PlayRecorder::pointerUp(float x, float y) {
    platform::Stage& stage = game_.stage();
    if (!press_) {
        // A release whose press came before the recording: pointed at like any other.
        std::string note;
        std::string path = pathTo(x, y, stage.hitTarget(x, y), note);
        game_.pointerUp(x, y);
        if (!path.empty()) {
            write(nowUs(), "release " + path, note);
            writeChecks();
        }
        return;
    }
    Press p = std::move(*press_);
    press_.reset();
    const std::int64_t now = nowUs();
    if (p.dragging && game_.controller()->inventory().drops().inHand()) {
        std::string note;
        std::string path = dropPath(x, y, note);
        game_.pointerUp(x, y);
        if (path.empty()) {
            write(now, "# a drag of item " + std::to_string(p.item) + " let go over nothing at " + pointText(x, y));
            return;
        }
        // A drag whose press went down as a line of its own ends in a plain release.
        if (p.written) {
            write(now, "release " + path, note);
        } else {
            // Timed at the press, since one line covers both ends. A press at 2000 ms let go at
            // 2600 ms is written after a wait up to 2000, and the 600 ms held fall into the next
            // `wait`.
            write(p.atUs, "drag " + std::to_string(p.item) + " " + path, note);
        }
        writeChecks();
        return;
    }
    Clip* target = stage.hitTarget(x, y);
    // A press already written cannot become a click, or the replay would press twice.
    const bool click = !p.written && target && target == p.target.get() && !p.path.empty();
    std::string note;
    std::string path = click ? p.path : pathTo(x, y, target, note);
    game_.pointerUp(x, y);
    if (click) {
        write(p.atUs, "click " + path, p.note);
        writeChecks();
        return;
    }
    if (!p.written && p.path.empty()) write(p.atUs, "# a press on nothing at " + pointText(p.at.x, p.at.y));
    if (!p.written && !p.path.empty()) {
        write(p.atUs, "press " + p.path, p.note);
        writeChecks();
    }
    if (path.empty()) {
        write(now, "# released over nothing at " + pointText(x, y));
        return;
    }
    write(now, "release " + path, note);
    writeChecks();
}

void PlayRecorder::lifecycle(platform::Lifecycle event) {
    game_.lifecycle(event);
    // A coming back is told as Activated and Resumed, as `foreground` tells it.
    if (event == platform::Lifecycle::Resumed) return;
    flushPress();
    write(nowUs(), event == platform::Lifecycle::Deactivated ? "background" : "foreground");
    writeChecks();
}

void PlayRecorder::key(const std::string& name) {
    game_.key(name);
    flushPress();
    write(nowUs(), "key " + name);
    writeChecks();
}

void PlayRecorder::quit() {
    // Flushed before the quit so that its checks read a game still running; none are written after
    // the quit.
    flushPress();
    game_.quit();
    write(nowUs(), "quit");
    out_.flush();
}

void PlayRecorder::applied(const std::string& command) {
    flushPress();
    write(nowUs(), command, "a maker's command: replay with --dev");
    writeChecks();
}

void PlayRecorder::advance(std::int64_t us) {
    const std::int64_t total = carryUs_ + std::max<std::int64_t>(us, 0);
    // With 400 us carried, 16,667 more make 17,067: the game gets 17,000 and 67 stay. Negative
    // time counts as zero.
    const std::int64_t whole = total / 1000 * 1000;
    carryUs_ = total - whole;
    if (whole == 0) return;
    game_.advance(whole);
    const bool up = game_.controller()->connectivity().hasWifi();
    if (up == networkUp_) return;
    networkUp_ = up;
    flushPress();
    write(nowUs(), up ? "online" : "offline");
    writeChecks();
}

std::int64_t PlayRecorder::usUntilNextFrame() const {
    const std::int64_t due = game_.usUntilNextFrame();
    // Rounded up so that the frame is reached, less what is already carried: due in 16,200 us with
    // 300 carried gives 16,700, which advance() makes into 17,000.
    return std::max<std::int64_t>((due + 999) / 1000 * 1000 - carryUs_, 0);
}

}  // namespace escape::harness
