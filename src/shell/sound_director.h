// The game's sound: turns the sound events the game tells the stage into what the front
// end's output plays, under the player's settings (on, music off, all off, and a volume,
// kept beside the saved game across starts) and the holds that stop all sound (the
// background, the offline notice, the walkthrough offer, a video ad). It remembers the
// music the screen wants, so that the music comes back once nothing holds it; an effect
// cut off by a hold is never replayed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/art.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "services/kept_values.h"

namespace escape::platform {
class Stage;
}

namespace escape::shell {

// The sound button's three states, in the order a press steps through them.
enum class SoundMode : int { On = 0, MusicOff = 1, AllOff = 2 };

class SoundDirector final : public platform::SoundCues {
public:
    static constexpr int kMaxVolume = 10;
    static constexpr int kDefaultVolume = 6;  // moderate: the player turns it up
    static constexpr int kFadeInMs = 1500;
    static constexpr int kFadeOutMs = 800;
    // The music sits under the effects: a loop heard for minutes must not tire.
    static constexpr float kMusicShare = 0.5f;
    // Where the settings are kept (the store's side table, never the saved game).
    static constexpr std::string_view kModeKey = "soundMode";
    static constexpr std::string_view kVolumeKey = "soundVolume";

    // `output` and `kept` are not owned and must outlive the director.
    SoundDirector(platform::SoundOutput& output, services::KeptValues& kept, platform::DebugLog& log);

    // Reads the kept settings (once the store is open); a missing or unreadable value is
    // the default, a damaged one is logged as well.
    void loadSettings();

    void cue(platform::Sound s) override;
    void hold(platform::SoundHold why, bool on) override;

    SoundMode mode() const { return mode_; }
    void setMode(SoundMode m);
    void nextMode();  // the sound button: on, music off, all off, on ...
    // The M key: all off, and back to what was on before.
    void toggleMute();
    int volume() const { return volume_; }
    void setVolume(int v);  // clamped to 0 .. kMaxVolume

    // Sound events started since the last call (a bit per Sound), then none: what the
    // runner's `expect-sound` reads.
    std::uint32_t takeHeard() { return std::exchange(heard_, 0u); }
    std::uint32_t heard() const { return heard_; }
    // How many times all sound was stopped.
    int stops() const { return stops_; }
    bool held() const { return holds_ != 0; }
    // The loop playing now, if any.
    std::optional<platform::Sound> musicPlaying() const { return playing_; }

private:
    void play(const platform::SoundRow& row);
    void startMusicIfAllowed();
    void applyVolumes();
    void keep();
    static std::uint32_t bit(platform::Sound s) { return 1u << static_cast<unsigned>(s); }

    platform::SoundOutput& output_;
    services::KeptValues& kept_;
    platform::DebugLog& log_;
    SoundMode mode_ = SoundMode::On;
    SoundMode beforeMute_ = SoundMode::On;  // what the M key goes back to
    int volume_ = kDefaultVolume;
    unsigned holds_ = 0;  // SoundHold bits
    std::optional<platform::Sound> wanted_;   // the loop the screen asks for
    std::optional<platform::Sound> playing_;  // the loop the output plays
    std::uint32_t heard_ = 0;
    int stops_ = 0;
};

static_assert(platform::kSoundCount <= 32, "heard_ keeps one bit per sound event");

// The sound controls (`SoundControls`: the mode button `mode` with a frame per mode, the
// volume buttons `down` and `up`, the level text `level`), on the title as `soundCtl` and
// in the pause overlay as `pauseBg.soundCtl`.
void registerSoundControls(platform::Stage& stage, SoundDirector& director);
// Shows the settings on every sound control on the stage now (after the M key).
void showSoundSettings(platform::Stage& stage, const SoundDirector& director);
std::vector<platform::SymbolExpectation> soundArtExpectations();

}  // namespace escape::shell
