// The sound files of the art folder: one per row of the sound table, each decodes, the
// effects stand within a few dB of one another, nothing clips, the music loops join
// smoothly, the page's share stays small, and the synthesiser still writes these very bytes.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sound.h"
#include "sound_level.h"

namespace {

namespace fs = std::filesystem;
using escape::platform::SoundKind;
using escape::platform::SoundRow;
using escape::platform::soundTable;

// What decode() found. When ok is false, error gives the reason, and samples may still hold what
// was read before the damage.
struct Decoded {
    bool ok = false;
    std::string error;
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // the first channel
    long loopLength = 0;         // the LOOPLENGTH comment, 0 without one
};

// Reads a whole file into memory. It fails in three ways: the file does not open as Vorbis, a read
// reports damage, or the stream ends without a sample. Once ov_fopen has succeeded, each way out
// passes ov_clear, which also closes the file.
Decoded decode(const fs::path& path) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.string().c_str(), &vf) != 0) {
        d.error = "not an Ogg Vorbis file";
        return d;
    }
    // The -1 asks for the stream being read now. If there is no info, rate and channels stay 0,
    // which the checks on them then report.
    vorbis_info* info = ov_info(&vf, -1);
    d.rate = info ? info->rate : 0;
    d.channels = info ? info->channels : 0;
    if (vorbis_comment* vc = ov_comment(&vf, -1)) {
        // atol gives 0 for text that is not a number, the same as having no comment at all.
        if (const char* loop = vorbis_comment_query(vc, "LOOPLENGTH", 0)) d.loopLength = std::atol(loop);
    }
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // One call returns at most 4096 samples per channel, often fewer, so the loop runs until
        // it gets 0 for the end of the file; 10,000 samples need at least three reads. A negative
        // result is a gap or an error, and here it ends the decoding, since a shipped file should
        // have neither.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            d.error = "damaged data after " + std::to_string(d.samples.size()) + " samples";
            ov_clear(&vf);
            return d;
        }
        // The buffer belongs to the library and is reused by the next read, so the samples are
        // copied out at once.
        d.samples.insert(d.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    d.ok = !d.samples.empty();
    if (!d.ok) d.error = "no samples";
    return d;
}

fs::path assetPath(const SoundRow& row) { return fs::path(ESCAPE_ASSET_DIR) / std::string(row.file); }

// Compares with both ends given, so a file that is merely the beginning of the other counts as
// different. A file that cannot be opened is never the same, not even as another missing one.
bool sameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

TEST(SoundTable, NamesAndFilesAreEachUsedOnceAndScriptsFindThem) {
    std::set<std::string_view> names, files;
    for (const SoundRow& row : soundTable()) {
        EXPECT_TRUE(names.insert(row.name).second) << "two rows name the sound " << row.name;
        EXPECT_TRUE(files.insert(row.file).second) << "two rows play " << row.file;
        // Compares addresses: the lookup must return the table's own row and not a copy with the
        // same content.
        EXPECT_EQ(escape::platform::soundByName(row.name), &row) << row.name;
        EXPECT_FALSE(row.when.empty()) << row.name << " says nothing of when it is heard";
    }
    EXPECT_EQ(escape::platform::soundByName("no-such-sound"), nullptr);
}

// Players and script writers find the names in the README.
TEST(SoundTable, TheReadmeListsEveryName) {
    std::ifstream in(fs::path(ESCAPE_SOURCE_DIR) / "README.md");
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(readme.empty());
    for (const SoundRow& row : soundTable()) {
        // Looks for the whole table cell with its bars and backticks, so a name that merely turns
        // up in a sentence, or inside a longer name, does not pass.
        EXPECT_NE(readme.find("| `" + std::string(row.name) + "` |"), std::string::npos)
            << row.name << " is missing from the README's table of sound names";
    }
}

TEST(SoundFiles, EveryRowHasAFileThatDecodes) {
    for (const SoundRow& row : soundTable()) {
        const Decoded d = decode(assetPath(row));
        // Expected and not asserted, so one run reports all the broken files.
        EXPECT_TRUE(d.ok) << row.name << ": " << assetPath(row) << ": " << d.error;
        EXPECT_EQ(d.rate, escape::sound_level::kRate) << row.name;
        // With a single channel, decode() loses nothing by keeping the first one.
        EXPECT_EQ(d.channels, 1) << row.name;
    }
}

TEST(SoundFiles, TheFolderHoldsNothingTheTableDoesNotPlay) {
    std::set<std::string> played;
    // Both sides are cut down to the bare file name, because the rows carry a path and the folder
    // listing gives another.
    for (const SoundRow& row : soundTable()) played.insert(fs::path(std::string(row.file)).filename().string());
    for (const auto& entry : fs::directory_iterator(fs::path(ESCAPE_ASSET_DIR) / "sounds")) {
        EXPECT_TRUE(played.count(entry.path().filename().string()))
            << entry.path() << " is in no row of the sound table (src/platform/sound.cpp)";
    }
}

// Effects within a dB or so of one another by the RMS of the whole file, at a quiet level;
// nothing near full scale. The dial, heard on every turn of every lock, is no louder at
// its peak than the rest and has little above 2 kHz to bite with.
TEST(SoundFiles, EffectsAreEvenlyLoudAndNothingClips) {
    // Levels are in dB below full scale, so nearer to 0 is louder. An effect passes with an RMS
    // from -27 to -25, that is -26 give or take 1; music has the wider range from -30 to -14.
    constexpr float kEffectRmsDb = -26.0f, kSpreadDb = 1.0f;
    constexpr float kQuietestDb = -30.0f, kLoudestDb = -14.0f, kPeakDb = -1.0f, kEffectPeakDb = -6.0f;
    constexpr float kDialPeakDb = -10.0f, kDialHighShareDb = -12.0f;
    for (const SoundRow& row : soundTable()) {
        const Decoded d = decode(assetPath(row));
        ASSERT_TRUE(d.ok) << row.name;
        const float peak = escape::sound_level::peakDb(d.samples);
        const float rms = escape::sound_level::rmsDb(d.samples);
        EXPECT_LT(peak, kPeakDb) << row.name << " peaks at " << peak << " dB";
        if (row.kind == SoundKind::Music) {
            EXPECT_GT(rms, kQuietestDb) << row.name;
            EXPECT_LT(rms, kLoudestDb) << row.name << " RMS " << rms << " dB";
            // Music is done here; the tighter limits below are for effects.
            continue;
        }
        EXPECT_NEAR(rms, kEffectRmsDb, kSpreadDb) << row.name << " has an RMS of " << rms << " dB";
        EXPECT_LT(peak, kEffectPeakDb) << row.name << " peaks at " << peak << " dB";
        if (row.id == escape::platform::Sound::Dial) {
            EXPECT_LT(peak, kDialPeakDb) << "the dial peaks at " << peak << " dB";
            // Measures the part above 2000 Hz against the whole sound, so the result does not
            // depend on how loud the dial is.
            const float high = escape::sound_level::highShareDb(d.samples, 2000);
            EXPECT_LT(high, kDialHighShareDb) << "the dial has " << high << " dB of its sound above 2 kHz";
        }
    }
}

TEST(SoundFiles, MusicLoopsJoinWithoutAClick) {
    for (const SoundRow& row : soundTable()) {
        if (row.kind != SoundKind::Music) continue;
        const Decoded d = decode(assetPath(row));
        ASSERT_TRUE(d.ok) << row.name;
        // A file without the loop comment has a length of 0 and fails here as well, since a
        // decoded file has at least one sample.
        EXPECT_EQ(d.loopLength, static_cast<long>(d.samples.size())) << row.name << ": the loop is the whole file";
        const float step = escape::sound_level::joinStep(d.samples);
        EXPECT_LT(step, 2.0f) << row.name << ": the join bends " << step << " times as sharply as the music does";
        // Ten times the sample rate, so each loop must last longer than ten seconds.
        EXPECT_GT(d.samples.size(), static_cast<std::size_t>(10 * escape::sound_level::kRate)) << row.name;
    }
}

TEST(SoundFiles, AddLittleToThePage) {
    std::uintmax_t bytes = 0;
    // file_size throws if a file is missing, which fails the test rather than making the sum look
    // small.
    for (const SoundRow& row : soundTable()) bytes += fs::file_size(assetPath(row));
    EXPECT_LT(bytes, 1'500'000u) << "the sounds are " << bytes << " bytes";
}

// The files in the repository are the tool's: it writes them again byte for byte.
TEST(SoundFiles, TheSynthesiserRebuildsThemExactly) {
    const fs::path out = fs::temp_directory_path() / ("house-escape-sounds-" + std::to_string(::getpid()));
    fs::remove_all(out);
    // Both paths are quoted so that spaces in them survive the shell, and the tool's normal output
    // is dropped while its errors still show.
    const std::string command = std::string("\"") + ESCAPE_MAKE_SOUNDS_EXE + "\" \"" + out.string() + "\" > /dev/null";
    // If the tool fails there is nothing to compare, so the test stops here with the command in
    // its message.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const SoundRow& row : soundTable()) {
        // The tool writes straight into the folder it is given, so the row's own folder is dropped
        // from the name.
        const fs::path made = out / fs::path(std::string(row.file)).filename();
        EXPECT_TRUE(sameBytes(made, assetPath(row)))
            << row.file << " differs from what tools/make_sounds.cpp writes; run build/dev/make_sounds assets/sounds";
    }
    fs::remove_all(out);
}

}  // namespace
