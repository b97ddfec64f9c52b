// The window's sound: SDL_mixer plays the files of the sound table from the art folder.
// The effects are decoded once at start; the music loops stream from their files. Without
// an audio device (or with SDL_AUDIODRIVER=dummy, which takes the sound and plays nothing)
// the game runs on: one line in the log says why, and every call does nothing.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/sound.h"

namespace escape::app {

class SdlSound final : public platform::SoundOutput {
public:
    static constexpr int kRate = 44100;
    // The mixer's buffer in sample frames: 1024 at 44.1 kHz is 23 ms, the most a press
    // waits for its sound to start beyond the moment it is handled.
    static constexpr int kBufferFrames = 1024;
    static constexpr int kChannels = 16;  // effects that can sound at once

    SdlSound(const std::string& assetFolder, std::function<void(std::string_view)> log);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // The device is open (it may still be the dummy driver's).
    bool open() const { return open_; }
    // Every file of the table was loaded.
    bool complete() const { return missing_ == 0; }
    const char* driver() const;

    void playEffect(const platform::SoundRow& row) override;
    void playMusic(const platform::SoundRow& row, int fadeMs) override;
    void stopMusic(int fadeMs) override;
    void stopAll() override;
    void setVolumes(float music, float effects) override;

private:
    std::function<void(std::string_view)> log_;
    bool open_ = false;
    int missing_ = 0;
    std::array<Mix_Chunk*, platform::kSoundCount> chunks_{};
    std::array<Mix_Music*, platform::kSoundCount> music_{};
    const platform::SoundRow* playing_ = nullptr;  // the loop started last, until stopped
};

}  // namespace escape::app
