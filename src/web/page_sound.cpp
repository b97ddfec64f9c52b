/*
 * Forwards the game's sound requests to the page's window.houseEscapeSound object, which does the
 * playing. The constructor hands over the file names of the whole sound table, and later requests
 * name a file by that same string. No playing state is kept on the C++ side.
 */
#include "web/page_sound.h"

#include <emscripten.h>

#include <string>

namespace escape::web {

namespace {

// clang-format off
EM_JS(void, js_sound_files, (const char* list), {
    if (window.houseEscapeSound) window.houseEscapeSound.setFiles(UTF8ToString(list).split('\n'));
    else console.info('house-escape: sound: the page has no sound.js; the game plays silently');
});
// The object is looked up anew at each call, so one the page installs late still gets this
// request, though it has missed the file list sent by the constructor.
EM_JS(void, js_sound_play, (const char* file), {
    if (window.houseEscapeSound) window.houseEscapeSound.play(UTF8ToString(file));
});
EM_JS(void, js_sound_music, (const char* file, int fadeMs), {
    if (window.houseEscapeSound) window.houseEscapeSound.music(UTF8ToString(file), fadeMs);
});
EM_JS(void, js_sound_stop_music, (int fadeMs), {
    if (window.houseEscapeSound) window.houseEscapeSound.stopMusic(fadeMs);
});
EM_JS(void, js_sound_stop_all, (), {
    if (window.houseEscapeSound) window.houseEscapeSound.stopAll();
});
EM_JS(void, js_sound_volumes, (float music, float effects), {
    if (window.houseEscapeSound) window.houseEscapeSound.setVolumes(music, effects);
});
// clang-format on

// The sounds stand beside the page under the name the art gives them ("sounds/take.ogg");
// the table's names are string literals, so they end in a NUL.
const char* pageFile(const platform::SoundRow& row) { return row.file.data(); }

}  // namespace

PageSound::PageSound() {
    std::string list;
    // Each name ends in a newline, so "a.ogg" and "b.ogg" are split by the page into three
    // entries, the last one empty.
    for (const platform::SoundRow& row : platform::soundTable()) list += std::string(pageFile(row)) + "\n";
    js_sound_files(list.c_str());
}

void PageSound::playEffect(const platform::SoundRow& row) { js_sound_play(pageFile(row)); }

void PageSound::playMusic(const platform::SoundRow& row, int fadeMs) {
    js_sound_music(pageFile(row), fadeMs);
}

void PageSound::stopMusic(int fadeMs) { js_sound_stop_music(fadeMs); }

void PageSound::stopAll() { js_sound_stop_all(); }

void PageSound::setVolumes(float music, float effects) { js_sound_volumes(music, effects); }

}  // namespace escape::web
