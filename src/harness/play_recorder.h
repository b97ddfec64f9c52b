// Records a play-through as a script of the headless runner's language. It sits between a
// front end and the game as the port the front end drives, so every pointer action,
// key, lifecycle change and stretch of game time it hands on is written down: a click as
// the path of the clip that took it, a drag from the bar as `drag ITEM PATH`, game time as
// `wait MS`, network changes the game noticed as `offline` / `online`; and after each
// action the root label and the bar, so that a replay checks itself as it goes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/frontend_port.h"
#include "shell/game.h"

namespace escape::harness {

class PlayRecorder : public platform::GamePort {
public:
    // Writes to `out` from the game's state now; both outlive the recorder.
    PlayRecorder(shell::Game& game, std::ostream& out);
    // Finishes the script when it was not finished yet.
    ~PlayRecorder() override;
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // Writes the game time since the last action, so that the replay ends where the
    // recording did. Nothing is written after it.
    void finish();

    void pointerMove(float x, float y) override { game_.pointerMove(x, y); }
    void pointerDown(float x, float y) override;
    void pointerUp(float x, float y) override;
    void lifecycle(platform::Lifecycle event) override;
    void key(const std::string& name) override;
    void quit() override;
    // Hands the game whole milliseconds only, keeping the rest for the next call, so
    // that every action falls on a time a `wait MS` reaches exactly.
    void advance(std::int64_t us) override;
    std::uint64_t framesRun() const override { return game_.framesRun(); }
    std::int64_t usUntilNextFrame() const override;
    void collect(platform::DrawList& out) const override { game_.collect(out); }
    bool handCursor() const override { return game_.handCursor(); }
    bool pointerVisible() const override { return game_.pointerVisible(); }
    bool finished() const override { return game_.finished(); }

    // A maker's command (`give 12`, `set hint1 true`, `goto f3`) that was applied to the
    // game: written as it stands, with the checks after it. The replay then needs --dev.
    void applied(const std::string& command);

private:
    // A press not yet known to be part of a click or a drag.
    struct Press {
        std::int64_t atUs = 0;          // game time of the press
        platform::Point at;             // where, in stage units
        platform::ClipRef target;       // the clip that took it; empty: none
        std::string path;               // the path that reaches it, empty when none does
        std::string note;               // a comment to write with it
        int item = 0;                   // the bar icon's item pressed, 0 for none
        bool dragging = false;          // the press picked the item up
        bool written = false;           // written already as `press PATH`
    };

    // `wait`, the command and the checks after it.
    void write(std::int64_t atUs, const std::string& command, const std::string& note = {});
    void writeChecks();
    // The pending press as a `press` line of its own, when something else happens before
    // its release.
    void flushPress();
    // The path the runner can point at to reach `target` at (x, y); empty with a note when
    // none does.
    std::string pathTo(float x, float y, const platform::Clip* target, std::string& note) const;
    // The path to let a dragged item go over at (x, y) so that the same drop rule holds.
    std::string dropPath(float x, float y, std::string& note);
    std::int64_t nowUs() const { return game_.stage().nowUs(); }

    shell::Game& game_;
    std::ostream& out_;
    std::int64_t writtenUs_ = 0;  // game time the script has reached with its waits
    std::int64_t carryUs_ = 0;    // real time not yet handed on: under a millisecond
    std::optional<Press> press_;
    bool networkUp_ = true;  // what the game last knew of the network
    bool finished_ = false;
};

}  // namespace escape::harness
