// The page's sound: the game's sound table played by the page's Web Audio (web/sound.js).
// The page fetches the files itself after its first frame; this only names them and says
// what to play. Without web/sound.js (a page that left it out) nothing is played.
#pragma once

#include "platform/sound.h"

namespace escape::web {

class PageSound final : public platform::SoundOutput {
public:
    // Tells the page every file of the sound table, relative to the page.
    PageSound();
    void playEffect(const platform::SoundRow& row) override;
    void playMusic(const platform::SoundRow& row, int fadeMs) override;
    void stopMusic(int fadeMs) override;
    void stopAll() override;
    void setVolumes(float music, float effects) override;
};

}  // namespace escape::web
