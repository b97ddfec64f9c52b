/*
 * Holds the fixed table that ties each sound event to its script name, its file and its playing
 * rules, and answers lookups in it. Code that has an event gets its row by direct indexing, while
 * a script's name is found by a search through the rows. Both lead to the same constant rows, so a
 * row's address can stand for the sound. Indexing works only while rows and enum agree, which two
 * compile-time checks enforce.
 */
#include "platform/sound.h"

#include <iterator>

namespace escape::platform {

namespace {

using K = SoundKind;

// The two flags are positional: overHold first, then endsMusic. A swap would still compile, and
// End would then sound during a hold but leave the music running.
constexpr SoundRow kSounds[] = {
    {Sound::Press, "press", "sounds/press.ogg", K::Effect, false, false, "a press on a button (title, instructions, end screen, the offer, the bar's scroll arrows, the sound controls, the rate button and the links)"},
    {Sound::Arrow, "arrow", "sounds/arrow.ogg", K::Effect, false, false, "an arrow turns to another view"},
    {Sound::ZoneOpen, "zone-open", "sounds/zone_open.ogg", K::Effect, false, false, "a click on a piece of furniture opens its close-up"},
    {Sound::ZoneClose, "zone-close", "sounds/zone_close.ogg", K::Effect, false, false, "the down arrow leaves a close-up"},
    {Sound::Dial, "dial", "sounds/dial.ogg", K::Effect, false, false, "a lock's dial turns"},
    {Sound::LockOpen, "lock-open", "sounds/lock_open.ogg", K::Effect, false, false, "a lock's dials show its code and it springs open"},
    {Sound::Take, "take", "sounds/take.ogg", K::Effect, false, false, "an item goes into the bag"},
    {Sound::DropUsed, "drop-used", "sounds/drop_used.ogg", K::Effect, false, false, "a dragged item is used up where it was let go"},
    {Sound::DropPlaced, "drop-placed", "sounds/drop_placed.ogg", K::Effect, false, false, "a dragged item is handed over to the place (it comes back to the bag later)"},
    {Sound::DropRefused, "drop-refused", "sounds/drop_refused.ogg", K::Effect, false, false, "a dragged item is let go over a place that has no use for it"},
    {Sound::Answer, "answer", "sounds/answer.ogg", K::Effect, false, false, "the answer line appears"},
    {Sound::CountedPickup, "counted-pickup", "sounds/counted_pickup.ogg", K::Effect, false, false, "a piece joins its stack already in the bag"},
    {Sound::ExamineOpen, "examine-open", "sounds/examine_open.ogg", K::Effect, false, false, "a press on an item's picture opens its examine view"},
    {Sound::ExamineClose, "examine-close", "sounds/examine_close.ogg", K::Effect, false, false, "the red cross closes the examine view"},
    {Sound::Pause, "pause", "sounds/pause.ogg", K::Effect, false, false, "the pause button or Resume"},
    {Sound::Offline, "offline", "sounds/offline.ogg", K::Effect, true, false, "the offline notice covers the screen (after all other sound stopped)"},
    {Sound::AdBreak, "ad-break", "sounds/ad_break.ogg", K::Effect, false, false, "the ad break starts"},
    {Sound::Offer, "offer", "sounds/offer.ogg", K::Effect, true, false, "the walkthrough offer opens (after all other sound stopped)"},
    {Sound::Hint, "hint", "sounds/hint.ogg", K::Effect, false, false, "a press on the Hint button"},
    {Sound::Door, "door", "sounds/door.ogg", K::Effect, false, false, "the last door opens"},
    {Sound::End, "end", "sounds/end.ogg", K::Effect, false, true, "the end screen shows (the music ends)"},
    {Sound::MusicTitle, "music-title", "sounds/music_title.ogg", K::Music, false, false, "the title and the instructions, looped"},
    {Sound::MusicHouse, "music-house", "sounds/music_house.ogg", K::Music, false, false, "the house views, looped"},
};

// The count comes from MusicHouse (22 + 1 = 23), so that must stay the last enumerator; a new
// sound goes before it, with its row at the same place here.
static_assert(std::size(kSounds) == kSoundCount, "one row per sound event");

// Compares each row's id with its index: Take is 6, so its row must be the seventh. Swapping two
// rows keeps the size right and is caught only here.
constexpr bool rowsInOrder() {
    for (int i = 0; i < kSoundCount; ++i)
        if (static_cast<int>(kSounds[i].id) != i) return false;
    return true;
}
static_assert(rowsInOrder(), "the rows follow the order of enum Sound");

}  // namespace

std::span<const SoundRow> soundTable() { return kSounds; }

// No range check: s must be a declared enumerator, as a cast from an outside number could index
// past the table.
const SoundRow& soundRow(Sound s) { return kSounds[static_cast<int>(s)]; }

// The match is exact, including case and hyphens: "zone-open" is found, "ZoneOpen" gives null. The
// pointer stays valid for the whole run, and callers must not free it.
const SoundRow* soundByName(std::string_view name) {
    for (const SoundRow& r : kSounds)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace escape::platform
