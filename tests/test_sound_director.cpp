// The sound director on its own: what it tells the output under each setting and hold,
// and the settings it keeps.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/log.h"
#include "platform/sound.h"
#include "shell/sound_director.h"

namespace {

using escape::platform::RecordingSoundOutput;
using escape::platform::Sound;
using escape::platform::SoundHold;
using escape::shell::SoundDirector;
using escape::shell::SoundMode;

// A store on a map. A missing key gives nullopt and not 0, so the director can tell a kept 0 from
// nothing kept. The map is open to the tests, which look at the stored numbers and plant damaged
// ones.
struct KeptInMemory final : escape::services::KeptValues {
    std::optional<std::int64_t> number(std::string_view key) const override {
        auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void setNumber(std::string_view key, std::int64_t value) override { values[std::string(key)] = value; }
    std::map<std::string, std::int64_t> values;
};

class Director : public ::testing::Test {
protected:
    RecordingSoundOutput out;
    KeptInMemory kept;
    escape::platform::DebugLog log;
    // Built last, since it takes the three members above it.
    SoundDirector d{out, kept, log};
    // The director gathers what was heard as one bit per sound, placed by the enum's value: a
    // sound with value 3 is bit 8. The bits stay set until takeHeard() clears them.
    bool heard(Sound s) const { return (d.heard() & (1u << static_cast<unsigned>(s))) != 0; }
};

TEST_F(Director, StartsOnAtAModerateVolumeWithTheMusicUnderTheEffects) {
    // Nothing is stored yet, so this takes the defaults. The music then stands at half the level
    // of the effects, 0.3 against 0.6.
    d.loadSettings();
    EXPECT_EQ(d.mode(), SoundMode::On);
    EXPECT_EQ(d.volume(), SoundDirector::kDefaultVolume);
    EXPECT_FLOAT_EQ(out.effectsVolume, 0.6f);
    EXPECT_FLOAT_EQ(out.musicVolume, 0.3f);
    EXPECT_TRUE(kept.values.empty()) << "nothing is kept before the player changes something";
}

// Each mode: what plays of an effect and of the music the screen asks for, and the volumes.
TEST_F(Director, EachModeLetsThroughWhatItSays) {
    struct Case {
        SoundMode mode;
        bool effect, music;
        float musicVolume, effectsVolume;
    };
    for (const Case& c : {Case{SoundMode::On, true, true, 0.3f, 0.6f}, Case{SoundMode::MusicOff, true, false, 0, 0.6f},
                          Case{SoundMode::AllOff, false, false, 0, 0}}) {
        // Fresh output, store and director for each case, so no mode or running music carries
        // over. loadSettings() is not called: the default volume holds from construction.
        RecordingSoundOutput o;
        KeptInMemory k;
        SoundDirector director(o, k, log);
        director.setMode(c.mode);
        director.cue(Sound::MusicHouse);
        director.cue(Sound::Take);
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Exactly 1, although two sounds were cued: the music goes to the output by its own path
        // and does not count as an effect.
        EXPECT_EQ(o.effects, c.effect ? 1 : 0);
        EXPECT_EQ(o.music != nullptr, c.music);
        EXPECT_FLOAT_EQ(o.musicVolume, c.musicVolume);
        EXPECT_FLOAT_EQ(o.effectsVolume, c.effectsVolume);
    }
}

TEST_F(Director, TheMusicComesBackWhenTheModeAllowsItAgain) {
    d.cue(Sound::MusicTitle);
    ASSERT_EQ(out.musicStarts, 1);
    d.setMode(SoundMode::MusicOff);
    EXPECT_EQ(out.music, nullptr);
    EXPECT_EQ(out.lastFadeMs, SoundDirector::kFadeOutMs);
    // The director keeps the latest music asked for even while the mode silences it. That is why
    // turning sound on again starts the house loop and not the title loop that was playing when it
    // went off.
    d.cue(Sound::MusicHouse);  // the screen changes meanwhile
    EXPECT_EQ(out.music, nullptr);
    d.setMode(SoundMode::On);
    ASSERT_NE(out.music, nullptr);
    EXPECT_EQ(out.music->id, Sound::MusicHouse);
    EXPECT_EQ(out.lastFadeMs, SoundDirector::kFadeInMs);
}

TEST_F(Director, TheSameLoopAskedForAgainIsNotStartedAgain) {
    d.cue(Sound::MusicHouse);
    // Empties the heard bits left by the first cue, so the check at the end sees the second cue
    // alone.
    d.takeHeard();
    d.cue(Sound::MusicHouse);
    EXPECT_EQ(out.musicStarts, 1);
    EXPECT_FALSE(heard(Sound::MusicHouse)) << "expect-sound hears a loop only when it starts";
}

// A hold stops everything at once; while it lasts only the holder's own sound is heard;
// letting go brings the music back but never an effect that was cut off.
TEST_F(Director, AHoldStopsAllAndLettingGoBringsBackOnlyTheMusic) {
    d.cue(Sound::MusicHouse);
    d.cue(Sound::LockOpen);
    // Taken before the hold, so the later checks count from here whatever was played earlier.
    const int effects = out.effects;
    d.hold(SoundHold::Offline, true);
    EXPECT_EQ(out.stops, 1);
    EXPECT_EQ(out.music, nullptr);
    d.cue(Sound::Take);
    EXPECT_EQ(out.effects, effects) << "dropped while held";
    d.cue(Sound::Offline);
    EXPECT_EQ(out.effects, effects + 1) << "the notice says itself over the hold";
    // Holds are kept per holder, not as one switch. Offline and then Background take hold, Offline
    // lets go and silence remains, and the music returns when Background lets go too.
    d.hold(SoundHold::Background, true);
    EXPECT_EQ(out.stops, 2) << "every holder stops all sound";
    d.hold(SoundHold::Offline, false);
    EXPECT_EQ(out.music, nullptr) << "still held by the background";
    d.hold(SoundHold::Background, false);
    ASSERT_NE(out.music, nullptr);
    EXPECT_EQ(out.music->id, Sound::MusicHouse);
    // One start from the first cue and one from the last release.
    EXPECT_EQ(out.musicStarts, 2);
    EXPECT_EQ(out.effects, effects + 1) << "no effect is replayed";
    d.hold(SoundHold::Background, false);
    EXPECT_EQ(out.musicStarts, 2) << "letting go of what is not held changes nothing";
}

TEST_F(Director, TheEndTuneEndsTheMusicForGood) {
    d.cue(Sound::MusicHouse);
    // This sound plays as an effect, yet it also makes the director forget the music it was asked
    // for. The hold and release below would bring a remembered loop back, so they show that none
    // is left.
    d.cue(Sound::End);
    EXPECT_EQ(out.music, nullptr);
    EXPECT_EQ(out.lastEffect->id, Sound::End);
    d.hold(SoundHold::Background, true);
    d.hold(SoundHold::Background, false);
    EXPECT_EQ(out.music, nullptr) << "the end screen wants no music back";
}

TEST_F(Director, TheMuteKeyGoesBackToWhatWasOn) {
    d.setMode(SoundMode::MusicOff);
    d.toggleMute();
    EXPECT_EQ(d.mode(), SoundMode::AllOff);
    d.toggleMute();
    EXPECT_EQ(d.mode(), SoundMode::MusicOff);
    // Choosing silence directly must not overwrite the remembered mode. If it did, the next toggle
    // would have AllOff to return to and the key would do nothing.
    d.setMode(SoundMode::AllOff);
    d.toggleMute();
    EXPECT_EQ(d.mode(), SoundMode::MusicOff) << "the last mode with sound";
}

TEST_F(Director, SettingsAreKeptAndReadBackAndDamagedOnesAreTheDefault) {
    d.setMode(SoundMode::MusicOff);
    // Beyond the top of the range, so it is cut to the maximum before it is stored; the kept
    // number is the cut one and not 14.
    d.setVolume(14);
    EXPECT_EQ(d.volume(), SoundDirector::kMaxVolume);
    EXPECT_EQ(kept.values[std::string(SoundDirector::kModeKey)], 1);
    EXPECT_EQ(kept.values[std::string(SoundDirector::kVolumeKey)], SoundDirector::kMaxVolume);
    {
        RecordingSoundOutput o;
        // A second director on the same store stands for the next run of the game. At full volume
        // the effects reach 1, while the music stays at 0 because the kept mode turns it off.
        SoundDirector next(o, kept, log);
        next.loadSettings();
        EXPECT_EQ(next.mode(), SoundMode::MusicOff);
        EXPECT_EQ(next.volume(), SoundDirector::kMaxVolume);
        EXPECT_FLOAT_EQ(o.musicVolume, 0);
        EXPECT_FLOAT_EQ(o.effectsVolume, 1);
    }
    // Neither number is valid. A kept value out of range falls back to the default, unlike
    // setVolume(), which moves it to the nearest limit: -3 gives the default volume and not the
    // lowest one. Each refusal is logged with the number found.
    kept.values[std::string(SoundDirector::kModeKey)] = 7;
    kept.values[std::string(SoundDirector::kVolumeKey)] = -3;
    RecordingSoundOutput o;
    SoundDirector damaged(o, kept, log);
    damaged.loadSettings();
    EXPECT_EQ(damaged.mode(), SoundMode::On);
    EXPECT_EQ(damaged.volume(), SoundDirector::kDefaultVolume);
    EXPECT_TRUE(log.contains("kept mode 7"));
    EXPECT_TRUE(log.contains("kept volume -3"));
}

}  // namespace
