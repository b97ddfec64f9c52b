/*
 * Turns sound cues into calls on the output, filtered by the player's mode and volume and by the
 * holds now in force. The loop the screen asked for and the loop now playing are kept apart, so a
 * mute or a hold can stop the music without forgetting it, and both ways back go through the same
 * check. Changes of mode or volume reach the output first and are then stored. The on-screen
 * controls change settings only through the director and are then redrawn from it.
 */
#include "shell/sound_director.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/stage.h"
#include "platform/text_catalogue.h"
#include "shell/setting_controls.h"

namespace escape::shell {

using platform::Sound;
using platform::SoundHold;
using platform::SoundKind;
using platform::SoundRow;

SoundDirector::SoundDirector(platform::SoundOutput& output, services::KeptValues& kept, platform::DebugLog& log)
    : output_(output), kept_(kept), log_(log) {
    applyVolumes();
}

// Each value is checked by itself, so a damaged mode does not cost the player a good volume. A
// rejected or missing value leaves the member as it was.
void SoundDirector::loadSettings() {
    if (std::optional<std::int64_t> m = kept_.number(kModeKey)) {
        if (*m >= 0 && *m <= static_cast<int>(SoundMode::AllOff)) {
            mode_ = static_cast<SoundMode>(*m);
        } else {
            log_.write("sound: kept mode " + std::to_string(*m) + " is not one of 0, 1, 2; sound is on");
        }
    }
    if (std::optional<std::int64_t> v = kept_.number(kVolumeKey)) {
        if (*v >= 0 && *v <= kMaxVolume) {
            volume_ = static_cast<int>(*v);
        } else {
            log_.write("sound: kept volume " + std::to_string(*v) + " is outside 0 to " + std::to_string(kMaxVolume) +
                       "; the volume is " + std::to_string(kDefaultVolume));
        }
    }
    // A kept AllOff is not copied, so beforeMute_ stays a mode with sound and toggleMute can leave
    // the mute.
    if (mode_ != SoundMode::AllOff) beforeMute_ = mode_;
    applyVolumes();
    // Music may already have been cued under the default mode before the settings were read; it is
    // cut without a fade.
    if (mode_ != SoundMode::On && playing_) {
        output_.stopMusic(0);
        playing_.reset();
    }
}

void SoundDirector::cue(Sound s) {
    const SoundRow& row = platform::soundRow(s);
    if (row.kind == SoundKind::Music) {
        // Remembered even while muted or held, so the loop can start later without a new cue.
        wanted_ = s;
        startMusicIfAllowed();
        return;
    }
    // Comes before the mute and hold checks: an ending cue must forget the loop even when its own
    // effect stays silent, or the music would return afterwards.
    if (row.endsMusic) {
        wanted_.reset();
        if (playing_) {
            output_.stopMusic(kFadeOutMs);
            playing_.reset();
        }
    }
    if (mode_ == SoundMode::AllOff) return;
    if (holds_ != 0 && !row.overHold) return;
    play(row);
}

void SoundDirector::play(const SoundRow& row) {
    output_.playEffect(row);
    heard_ |= bit(row.id);
}

void SoundDirector::startMusicIfAllowed() {
    if (!wanted_ || holds_ != 0 || mode_ != SoundMode::On) return;
    // A repeated cue for the loop already playing must not restart it.
    if (playing_ == wanted_) return;
    const SoundRow& row = platform::soundRow(*wanted_);
    output_.playMusic(row, kFadeInMs);
    playing_ = wanted_;
    heard_ |= bit(row.id);
}

void SoundDirector::hold(SoundHold why, bool on) {
    const unsigned b = static_cast<unsigned>(why);
    if (on) {
        holds_ |= b;
        // Every holder stops all sound when it takes hold, even where another holds it already.
        output_.stopAll();
        ++stops_;
        playing_.reset();
        return;
    }
    // Releasing a reason that is not held does nothing. With two reasons held, releasing one
    // leaves holds_ nonzero and the music waits for the other.
    if ((holds_ & b) == 0) return;
    holds_ &= ~b;
    startMusicIfAllowed();
}

void SoundDirector::setMode(SoundMode m) {
    if (m == mode_) return;
    mode_ = m;
    if (m != SoundMode::AllOff) beforeMute_ = m;
    applyVolumes();
    if (m != SoundMode::On && playing_) {
        output_.stopMusic(kFadeOutMs);
        playing_.reset();
    }
    startMusicIfAllowed();
    keep();
}

// Wraps from AllOff to On: (2 + 1) % 3 is 0.
void SoundDirector::nextMode() { setMode(static_cast<SoundMode>((static_cast<int>(mode_) + 1) % 3)); }

void SoundDirector::toggleMute() { setMode(mode_ == SoundMode::AllOff ? beforeMute_ : SoundMode::AllOff); }

void SoundDirector::setVolume(int v) {
    v = std::clamp(v, 0, kMaxVolume);
    // At the limit a further step ends here: 10 + 1 is clamped to 10, so nothing is applied or
    // stored.
    if (v == volume_) return;
    volume_ = v;
    applyVolumes();
    keep();
}

// At volume 6 with everything on, effects get 0.6 and music 0.3.
void SoundDirector::applyVolumes() {
    const float level = static_cast<float>(volume_) / static_cast<float>(kMaxVolume);
    const float music = mode_ == SoundMode::On ? level * kMusicShare : 0.0f;
    const float effects = mode_ == SoundMode::AllOff ? 0.0f : level;
    output_.setVolumes(music, effects);
}

void SoundDirector::keep() {
    kept_.setNumber(kModeKey, static_cast<int>(mode_));
    kept_.setNumber(kVolumeKey, volume_);
}

// ---- the controls on the title and in the pause overlay

namespace {

using platform::Clip;

constexpr const char* kControlsSymbol = "SoundControls";
constexpr const char* kControlPaths[] = {"soundCtl", "pauseBg.soundCtl"};

void show(Clip& controls, const SoundDirector& director) {
    // Modes count from 0 and frames from 1, so MusicOff shows frame 2.
    if (Clip* mode = controls.child("mode")) mode->gotoAndStop(static_cast<int>(director.mode()) + 1);
    if (Clip* level = controls.child("level")) level->setText(std::to_string(director.volume()));
}

}  // namespace

void registerSoundControls(platform::Stage& stage, SoundDirector& director) {
    stage.registerBehaviour(kControlsSymbol, [&director](Clip& clip) {
        platform::Stage& stageOf = clip.stage();
        // The level is a bare number on screen; a listener hears what it is the level of.
        auto step = [&director, &stageOf](int by) {
            director.setVolume(director.volume() + by);
            // Read back after the change, so the spoken level is the clamped one.
            const std::string level = std::to_string(director.volume());
            constexpr std::string_view kLine = platform::N_("Volume: {1}");
            stageOf.say(platform::fillIn(kLine, {level}), platform::fillIn(stageOf.texts().tr(kLine), {level}));
        };
        std::vector<SettingButton> buttons = {
            {"mode", [&director] { director.nextMode(); }},
            {"down", [step] { step(-1); }},
            {"up", [step] { step(1); }},
        };
        return std::make_unique<SettingControls>(
            std::move(buttons), [&director](platform::Stage& on) { showSoundSettings(on, director); });
    });
}

void showSoundSettings(platform::Stage& stage, const SoundDirector& director) {
    for (const char* path : kControlPaths) {
        if (Clip* c = stage.find(path)) show(*c, director);
    }
}

std::vector<platform::SymbolExpectation> soundArtExpectations() {
    return {
        {kControlsSymbol, 1, {}, {"mode", "down", "up", "level"}},
        {"SoundModeButton", 3, {}, {}},
        {"Root", 10, {}, {"soundCtl"}},
        {"PauseOverlay", 1, {}, {"soundCtl"}},
    };
}

}  // namespace escape::shell
