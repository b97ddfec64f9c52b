// Sound: the one table of what the game makes heard, and the seam to whatever plays it.
// The game names a sound event (`Sound::Take`); a front end's SoundOutput plays the file
// the table gives for it (SDL_mixer in the window, Web Audio in the page, nothing headless).
// No audio header is included here or anywhere in the core.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace escape::platform {

// Every sound event, in the order of the table below.
enum class Sound : std::uint8_t {
    Press,          // a press on a button
    Arrow,          // an arrow that leads to another view
    ZoneOpen,       // a zone's close-up opens
    ZoneClose,      // the view's Down button leaves the close-up
    Dial,           // a lock's dial turns
    LockOpen,       // a lock's dials show its code and it opens
    Take,           // an item lands in the bag
    DropUsed,       // a dragged item is used up where it was let go
    DropPlaced,     // a dragged item is handed over: placed, and back to the bag later
    DropRefused,    // a dragged item let go over a place that has no use for it
    Answer,         // the answer line appears
    CountedPickup,  // a piece joins its counted stack in the bag
    ExamineOpen,    // the examine panel opens on an item
    ExamineClose,   // the examine panel's cross closes it
    Pause,          // the pause button, either way
    Offline,        // the offline notice covers the screen
    AdBreak,        // the ad break starts
    Offer,          // the walkthrough offer opens
    Hint,           // a press on the Hint button
    Door,           // the last door opens
    End,            // the end screen
    MusicTitle,     // the title's music, a loop
    MusicHouse,     // the music in the house, a loop
};

enum class SoundKind : std::uint8_t {
    Effect,  // played once over whatever plays
    Music,   // one loop at a time, faded in and out
};

struct SoundRow {
    Sound id;
    std::string_view name;  // as scripts name it: `expect-sound take`
    std::string_view file;  // relative to the art folder
    SoundKind kind;
    // Heard even while sound is held (the notice and the offer that stop all sound say
    // themselves); every other effect is dropped while a hold is on.
    bool overHold = false;
    // Starting it ends the music (the end screen's tune stands alone).
    bool endsMusic = false;
    std::string_view when;  // what makes it heard, for people (the README's list)
};

inline constexpr int kSoundCount = static_cast<int>(Sound::MusicHouse) + 1;

// The table, one row per Sound in its order.
std::span<const SoundRow> soundTable();
const SoundRow& soundRow(Sound s);
// A row by its script name; null for a name that is not in the table.
const SoundRow* soundByName(std::string_view name);

// Why all sound is held: each holder lets go of its own, and the music comes back once
// none holds it.
enum class SoundHold : unsigned {
    Background = 1,  // the application went to the background
    Offline = 2,     // the offline notice shows
    Offer = 4,       // the walkthrough offer is open
    Video = 8,       // a video ad plays
};

// What the game tells its sound; the stage passes it on. Implemented by the game's sound
// director (shell/), which knows the player's settings.
class SoundCues {
public:
    virtual ~SoundCues() = default;
    virtual void cue(Sound s) = 0;
    // A holder takes (on) or lets go of (off) all sound. Taking it stops everything at once.
    virtual void hold(SoundHold why, bool on) = 0;
};

// What a front end plays. Every call returns at once; a front end without a device does
// nothing (and says so once in the log when it starts).
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void playEffect(const SoundRow& row) = 0;
    // Starts the loop, fading in over `fadeMs`; the same loop already playing goes on.
    virtual void playMusic(const SoundRow& row, int fadeMs) = 0;
    virtual void stopMusic(int fadeMs) = 0;
    // Every effect and the music, at once.
    virtual void stopAll() = 0;
    // 0 (silent) to 1 (as the files are made).
    virtual void setVolumes(float music, float effects) = 0;
};

// No device: nothing to play.
class SilentSoundOutput final : public SoundOutput {
public:
    void playEffect(const SoundRow&) override {}
    void playMusic(const SoundRow&, int) override {}
    void stopMusic(int) override {}
    void stopAll() override {}
    void setVolumes(float, float) override {}
};

// Keeps what it was told, for tests: the last of each kind of call and how many there were.
class RecordingSoundOutput final : public SoundOutput {
public:
    void playEffect(const SoundRow& row) override {
        ++effects;
        lastEffect = &row;
    }
    void playMusic(const SoundRow& row, int fadeMs) override {
        if (music != &row) ++musicStarts;
        music = &row;
        lastFadeMs = fadeMs;
    }
    void stopMusic(int fadeMs) override {
        music = nullptr;
        lastFadeMs = fadeMs;
    }
    void stopAll() override {
        ++stops;
        music = nullptr;
    }
    void setVolumes(float m, float e) override {
        musicVolume = m;
        effectsVolume = e;
    }

    int effects = 0;
    int musicStarts = 0;
    int stops = 0;
    int lastFadeMs = 0;
    const SoundRow* lastEffect = nullptr;
    const SoundRow* music = nullptr;  // the loop playing now
    float musicVolume = 1, effectsVolume = 1;
};

}  // namespace escape::platform
