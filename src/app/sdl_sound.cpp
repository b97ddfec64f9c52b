/*
 * Opens SDL's audio and the mixer, loads each file of the sound table into a slot picked by its
 * row's id, and plays effects and one music loop from those slots. Setup runs in the constructor,
 * and a step that fails undoes the earlier ones and leaves the object closed. The calls that play,
 * stop or set volumes check that state first, so they do nothing without a device.
 */
#include "app/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace escape::app {

namespace {

// Levels outside 0 to 1 are clamped, then scaled to the mixer's 0 to 128 and rounded: 0.3 gives
// 38.4, so 38.
int mixerVolume(float level) {
    return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The id is used unchecked as a slot in both arrays, so it must stay below kSoundCount.
int index(const platform::SoundRow& row) { return static_cast<int>(row.id); }

}  // namespace

SdlSound::SdlSound(const std::string& assetFolder, std::function<void(std::string_view)> log) : log_(std::move(log)) {
    auto say = [this](const std::string& line) {
        if (log_) log_(line);
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        say(std::string("sound: no audio (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    // OGG Vorbis for the music's streams; the effects decode through the same.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        say(std::string("sound: no OGG Vorbis decoder (") + Mix_GetError() + "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        say(std::string("sound: no audio device (") + Mix_GetError() + "); the game plays silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Set only once the device is open: the destructor skips its cleanup without it, which is why
    // each early return above undoes its own steps.
    open_ = true;
    Mix_AllocateChannels(kChannels);
    std::string missing;
    for (const platform::SoundRow& row : platform::soundTable()) {
        const std::string path = assetFolder + "/" + std::string(row.file);
        bool loaded = false;
        if (row.kind == platform::SoundKind::Music) {
            music_[static_cast<std::size_t>(index(row))] = Mix_LoadMUS(path.c_str());
            loaded = music_[static_cast<std::size_t>(index(row))] != nullptr;
        } else {
            chunks_[static_cast<std::size_t>(index(row))] = Mix_LoadWAV(path.c_str());
            loaded = chunks_[static_cast<std::size_t>(index(row))] != nullptr;
        }
        if (!loaded) {
            ++missing_;
            // One line for each file that cannot be played; the rest still plays.
            say("sound: cannot play " + path + " (" + Mix_GetError() + "); \"" + std::string(row.name) +
                "\" stays silent");
        }
    }
    say(std::string("sound: ") + driver() + " audio, " + std::to_string(kRate) + " Hz, a buffer of " +
        std::to_string(kBufferFrames) + " frames");
}

SdlSound::~SdlSound() {
    if (!open_) return;
    // Playback stops before anything is freed, and the files are freed while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    for (Mix_Music* m : music_)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlSound::driver() const {
    const char* d = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "no";
}

void SdlSound::playEffect(const platform::SoundRow& row) {
    if (!open_) return;
    // Channel -1 takes any free one; with all 16 busy the effect is dropped. A file that failed to
    // load left a null slot and is skipped.
    if (Mix_Chunk* c = chunks_[static_cast<std::size_t>(index(row))]) Mix_PlayChannel(-1, c, 0);
}

void SdlSound::playMusic(const platform::SoundRow& row, int fadeMs) {
    if (!open_) return;
    // Rows are compared by address, so asking again for the running loop doesn't restart it.
    if (playing_ == &row && Mix_PlayingMusic()) return;
    Mix_Music* m = music_[static_cast<std::size_t>(index(row))];
    if (!m) return;
    // A fade-in waits for a fade-out still under way to end; the old loop is cut instead,
    // so the game never stops for it.
    if (Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
    // The file's loop marks let the mixer go round without a gap; -1 loops for good.
    Mix_FadeInMusic(m, -1, std::max(fadeMs, 0));
    playing_ = &row;
}

void SdlSound::stopMusic(int fadeMs) {
    if (!open_) return;
    if (fadeMs > 0) {
        Mix_FadeOutMusic(fadeMs);
    } else {
        Mix_HaltMusic();
    }
    // Cleared even while the fade-out is still sounding, so playMusic can start the same loop
    // again at once.
    playing_ = nullptr;
}

void SdlSound::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    playing_ = nullptr;
}

void SdlSound::setVolumes(float music, float effects) {
    if (!open_) return;
    Mix_VolumeMusic(mixerVolume(music));
    Mix_Volume(-1, mixerVolume(effects));
}

}  // namespace escape::app
