// Makes every sound of the game's sound table (src/platform/sound.cpp) from nothing but
// arithmetic: soft envelopes, filtered noise and a few simple instruments (a plucked
// string, a bell, a sine organ, a pad), levelled to one RMS and written as OGG Vorbis,
// mono, 44.1 kHz, into the folder given (the repository's assets/sounds/):
//
//     build/dev/make_sounds assets/sounds
//
// The same build writes the same bytes every time (a fixed random seed and stream serial),
// so the files in the repository can be checked against the tool. The two music loops
// are rendered with their tails folded back onto their starts: they join without a click.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "sound_level.h"

namespace {

using escape::platform::Sound;
using escape::sound_level::kRate;

constexpr double kTau = 2 * std::numbers::pi;
// Effects and music loops are levelled by the RMS of the whole file (sound_level.h), the
// measure a player's ear and a mixer's meter agree on best for sounds this short: a click
// levelled by its loudest instant would stand out over every longer effect around it.
constexpr float kEffectRmsDb = -26.0f;
constexpr float kMusicRmsDb = -22.0f;
constexpr float kPeakLimitDb = -4.0f;  // headroom for the encoder's error: never clips

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::size_t at(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

// A small generator of its own, so that no library's random numbers change the files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// A sound being made: samples that instruments add into; grows as needed.
struct Track {
    std::vector<float> s;
    void add(std::size_t i, double v) {
        if (i >= s.size()) s.resize(i + 1, 0.0f);
        s[i] += static_cast<float>(v);
    }
};

// Rises over `attack` seconds and dies away with time constant `decay`; a short fade at
// `length` so that nothing stops on a step.
double envelope(double t, double attack, double decay, double length) {
    if (t < 0 || t >= length) return 0;
    double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    rise = rise * rise * (3 - 2 * rise);
    const double fall = decay > 0 ? std::exp(-t / decay) : 1.0;
    const double tail = std::min(1.0, (length - t) / 0.01);
    return rise * fall * tail;
}

// A sine organ: the note with a little of its octave and twelfth.
void tone(Track& tr, double start, double length, double hz, double amp, double attack, double decay) {
    const std::size_t first = at(start), n = at(length);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double e = envelope(t, attack, decay, length);
        const double ph = kTau * hz * t;
        tr.add(first + i, amp * e * (std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph)));
    }
}

// A tone whose pitch glides from `fromHz` to `toHz`.
void glide(Track& tr, double start, double length, double fromHz, double toHz, double amp, double attack,
           double decay) {
    const std::size_t first = at(start), n = at(length);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = fromHz + (toHz - fromHz) * (t / length);
        phase += kTau * hz / kRate;
        tr.add(first + i, amp * envelope(t, attack, decay, length) * (std::sin(phase) + 0.2 * std::sin(2 * phase)));
    }
}

// A bell: frequency modulation by an inharmonic partner whose depth dies away faster
// than the note, so it strikes bright and rings soft.
void bell(Track& tr, double start, double hz, double amp, double decay) {
    const double length = decay * 5;
    const std::size_t first = at(start), n = at(length);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double index = 1.1 * std::exp(-t / (decay * 0.3));
        const double v = std::sin(kTau * hz * t + index * std::sin(kTau * hz * 2.76 * t));
        tr.add(first + i, amp * envelope(t, 0.004, decay, length) * v);
    }
}

// A plucked string: a burst of noise circling a delay line of one period, each pass
// averaged and damped, so its brightness fades with it.
void pluck(Track& tr, double start, double hz, double amp, double length, Noise& noise, double damping = 0.996) {
    const std::size_t period = static_cast<std::size_t>(std::lround(kRate / hz));
    std::vector<double> line(period);
    // A softened burst: the string is plucked with a finger, not a pick.
    double last = 0, lower = 0;
    for (double& v : line) {
        last = 0.7 * last + 0.3 * noise.next();
        lower = 0.7 * lower + 0.3 * last;
        v = 3 * lower;
    }
    const std::size_t first = at(start), n = at(length);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const std::size_t next = (k + 1) % period;
        const double out = line[k];
        line[k] = damping * 0.5 * (line[k] + line[next]);
        k = next;
        tr.add(first + i, amp * out * envelope(t, 0.006, 0, length));
    }
}

// Noise through a band-pass whose centre moves from `fromHz` to `toHz`: air, paper, a
// latch. `q` above 1 narrows it towards a pitch.
void filteredNoise(Track& tr, double start, double length, double fromHz, double toHz, double q, double amp,
                   double attack, double decay, Noise& noise) {
    const std::size_t first = at(start), n = at(length);
    double low = 0, band = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        const double f = 2 * std::sin(std::numbers::pi * hz / kRate);
        const double high = noise.next() - low - band / q;
        band += f * high;
        low += f * band;
        tr.add(first + i, amp * envelope(t, attack, decay, length) * band);
    }
}

// A held chord that swells in and out, of sines slightly apart so it breathes.
void pad(Track& tr, double start, double length, const std::vector<int>& notes, double amp) {
    const std::size_t first = at(start), n = at(length);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / length;
        const double e = std::pow(std::sin(std::numbers::pi * x), 2);
        double v = 0;
        for (int note : notes) {
            const double hz = midiHz(note);
            v += std::sin(kTau * hz * t) + 0.6 * std::sin(kTau * hz * 1.003 * t + 1.0);
        }
        tr.add(first + i, amp * e * v / static_cast<double>(notes.size()));
    }
}

// ---- levelling and writing

void scale(std::vector<float>& s, double gain) {
    for (float& v : s) v = static_cast<float>(v * gain);
}

// Over the limit, peaks are rounded off smoothly rather than cut.
void limit(std::vector<float>& s) {
    const double ceiling = std::pow(10.0, kPeakLimitDb / 20.0);
    for (float& v : s) {
        if (std::fabs(v) > ceiling * 0.8) {
            const double knee = ceiling * 0.8;
            const double over = std::fabs(v) - knee;
            const double room = ceiling - knee;
            const double soft = knee + room * std::tanh(over / room);
            v = static_cast<float>(v < 0 ? -soft : soft);
        }
    }
}

void levelEffect(std::vector<float>& s) {
    const double now = escape::sound_level::rmsDb(s);
    scale(s, std::pow(10.0, (kEffectRmsDb - now) / 20.0));
    limit(s);
}

void levelMusic(std::vector<float>& s) {
    const double now = escape::sound_level::rmsDb(s);
    scale(s, std::pow(10.0, (kMusicRmsDb - now) / 20.0));
    limit(s);
}

// Folds everything past `length` samples back onto the start: played round and round,
// the loop is one unbroken signal.
std::vector<float> fold(const Track& tr, std::size_t length) {
    std::vector<float> out(length, 0.0f);
    for (std::size_t i = 0; i < tr.s.size(); ++i) out[i % length] += tr.s[i];
    return out;
}

bool writeOgg(const std::string& path, const std::vector<float>& samples, float quality, long loopLength,
              std::uint32_t serial) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", std::filesystem::path(path).stem().string().c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "House Escape's own synthesiser");
    if (loopLength > 0) {
        // Players that honour these loop the whole file within the stream, without a gap.
        vorbis_comment_add_tag(&vc, "LOOPSTART", "0");
        vorbis_comment_add_tag(&vc, "LOOPLENGTH", std::to_string(loopLength).c_str());
    }
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial));
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    bool ok = true;
    auto writePage = [&] { ok = ok && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f) ==
                                           static_cast<std::size_t>(page.header_len) &&
                                std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f) ==
                                    static_cast<std::size_t>(page.body_len); };
    while (ogg_stream_flush(&os, &page) != 0) writePage();

    constexpr std::size_t kChunk = 1024;
    std::size_t done = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t n = std::min(kChunk, samples.size() - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[done + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything is out once the last page has gone; a stream with no samples has one page.
            while (ogg_stream_flush(&os, &page) != 0) writePage();
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0 && ok;
}

// ---- the effects

std::vector<float> press(Noise& n) {
    Track t;
    tone(t, 0, 0.09, midiHz(81), 0.5, 0.002, 0.025);
    filteredNoise(t, 0, 0.02, 3000, 2500, 2, 0.3, 0.001, 0.006, n);
    return t.s;
}

std::vector<float> arrow(Noise& n) {
    Track t;
    filteredNoise(t, 0, 0.22, 500, 1400, 1.5, 1.0, 0.06, 0.09, n);
    tone(t, 0.02, 0.12, midiHz(76), 0.12, 0.01, 0.04);
    return t.s;
}

std::vector<float> zoneOpen(Noise& n) {
    Track t;
    filteredNoise(t, 0, 0.25, 400, 1600, 1.2, 0.9, 0.08, 0.1, n);
    bell(t, 0.08, midiHz(79), 0.35, 0.12);
    return t.s;
}

std::vector<float> zoneClose(Noise& n) {
    Track t;
    filteredNoise(t, 0, 0.22, 1500, 400, 1.2, 0.9, 0.04, 0.1, n);
    tone(t, 0.05, 0.15, midiHz(67), 0.12, 0.01, 0.05);
    return t.s;
}

// Heard on every turn of every dial, a hundred times in a long lock: a soft wooden tick,
// low and rounded, with only a breath of the click on top.
std::vector<float> dial(Noise& n) {
    Track t;
    filteredNoise(t, 0, 0.03, 1400, 1000, 2, 0.35, 0.002, 0.006, n);
    tone(t, 0.002, 0.06, 190, 0.5, 0.003, 0.015);
    return t.s;
}

std::vector<float> lockOpen(Noise& n) {
    Track t;
    filteredNoise(t, 0, 0.04, 2000, 1200, 3, 0.8, 0.001, 0.01, n);
    tone(t, 0.0, 0.08, 150, 0.4, 0.001, 0.025);
    bell(t, 0.09, midiHz(84), 0.28, 0.16);
    bell(t, 0.19, midiHz(88), 0.28, 0.16);
    bell(t, 0.29, midiHz(91), 0.3, 0.22);
    return t.s;
}

std::vector<float> take(Noise& n) {
    Track t;
    pluck(t, 0, midiHz(76), 0.7, 0.3, n);
    pluck(t, 0.07, midiHz(83), 0.6, 0.35, n);
    tone(t, 0.0, 0.06, 220, 0.15, 0.002, 0.02);
    return t.s;
}

std::vector<float> dropUsed(Noise& n) {
    Track t;
    tone(t, 0, 0.16, 170, 0.5, 0.002, 0.05);
    filteredNoise(t, 0, 0.05, 900, 500, 1.5, 0.3, 0.001, 0.015, n);
    bell(t, 0.06, midiHz(79), 0.3, 0.14);
    bell(t, 0.14, midiHz(86), 0.25, 0.18);
    return t.s;
}

std::vector<float> dropPlaced(Noise& n) {
    Track t;
    tone(t, 0, 0.12, 150, 0.4, 0.002, 0.04);
    pluck(t, 0.03, midiHz(79), 0.55, 0.3, n);
    pluck(t, 0.15, midiHz(74), 0.55, 0.4, n);
    return t.s;
}

std::vector<float> dropRefused(Noise&) {
    Track t;
    // Two low, muffled notes falling: no, not here. Soft, never a buzzer.
    tone(t, 0, 0.14, midiHz(57), 0.45, 0.004, 0.05);
    tone(t, 0.13, 0.2, midiHz(53), 0.45, 0.004, 0.07);
    return t.s;
}

std::vector<float> answer(Noise&) {
    Track t;
    bell(t, 0, midiHz(83), 0.3, 0.12);
    tone(t, 0, 0.3, midiHz(71), 0.12, 0.02, 0.1);
    return t.s;
}

std::vector<float> countedPickup(Noise& n) {
    Track t;
    pluck(t, 0, midiHz(88), 0.6, 0.22, n, 0.994);
    filteredNoise(t, 0, 0.02, 4000, 3500, 3, 0.3, 0.0005, 0.005, n);
    return t.s;
}

std::vector<float> examineOpen(Noise& n) {
    Track t;
    filteredNoise(t, 0, 0.24, 2500, 4000, 0.9, 0.8, 0.06, 0.08, n);
    tone(t, 0.05, 0.2, midiHz(72), 0.12, 0.02, 0.06);
    return t.s;
}

std::vector<float> examineClose(Noise& n) {
    Track t;
    filteredNoise(t, 0, 0.18, 4000, 2200, 0.9, 0.8, 0.03, 0.06, n);
    return t.s;
}

std::vector<float> pauseSound(Noise&) {
    Track t;
    tone(t, 0, 0.14, midiHz(76), 0.35, 0.004, 0.05);
    tone(t, 0.1, 0.2, midiHz(69), 0.35, 0.004, 0.07);
    return t.s;
}

std::vector<float> offline(Noise&) {
    Track t;
    tone(t, 0, 0.3, midiHz(76), 0.3, 0.01, 0.12);
    tone(t, 0.22, 0.3, midiHz(72), 0.3, 0.01, 0.12);
    tone(t, 0.44, 0.5, midiHz(69), 0.3, 0.01, 0.2);
    return t.s;
}

std::vector<float> adBreak(Noise&) {
    Track t;
    bell(t, 0, midiHz(79), 0.35, 0.2);
    bell(t, 0.28, midiHz(76), 0.35, 0.25);
    return t.s;
}

std::vector<float> offer(Noise&) {
    Track t;
    tone(t, 0, 0.25, midiHz(72), 0.3, 0.01, 0.1);
    tone(t, 0.16, 0.4, midiHz(79), 0.3, 0.01, 0.16);
    return t.s;
}

std::vector<float> hint(Noise&) {
    Track t;
    bell(t, 0, midiHz(88), 0.25, 0.1);
    bell(t, 0.07, midiHz(91), 0.25, 0.1);
    bell(t, 0.14, midiHz(95), 0.25, 0.14);
    return t.s;
}

std::vector<float> door(Noise& n) {
    Track t;
    // The latch, the heavy door swinging on its old hinge, the cold air from outside.
    filteredNoise(t, 0, 0.05, 1800, 1100, 3, 0.7, 0.001, 0.012, n);
    glide(t, 0.05, 0.9, 230, 160, 0.22, 0.15, 0.5);
    filteredNoise(t, 0.2, 1.2, 300, 900, 0.8, 0.5, 0.4, 0.5, n);
    bell(t, 0.7, midiHz(72), 0.2, 0.3);
    bell(t, 0.7, midiHz(79), 0.15, 0.3);
    return t.s;
}

std::vector<float> end(Noise& n) {
    Track t;
    const int tune[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) pluck(t, 0.16 * i, midiHz(tune[i]), 0.5, 0.8, n);
    bell(t, 0.7, midiHz(84), 0.3, 0.4);
    bell(t, 0.7, midiHz(88), 0.22, 0.4);
    bell(t, 0.7, midiHz(91), 0.18, 0.4);
    pad(t, 0.6, 2.2, {60, 64, 67}, 0.2);
    return t.s;
}

// ---- the music

// Eight bars of four beats over a chord each: a music box on the title.
std::vector<float> titleMusic(Noise& n) {
    constexpr std::size_t kBeat = 28000;  // about 94 beats a minute
    const double beat = static_cast<double>(kBeat) / kRate;
    const std::array<std::array<int, 4>, 8> melody = {{
        {76, 79, 84, 79}, {81, 76, 72, 76}, {77, 81, 84, 81}, {79, 83, 86, 83},
        {76, 79, 84, 88}, {84, 81, 76, 81}, {77, 81, 79, 77}, {74, 79, 83, 74},
    }};
    const std::array<std::vector<int>, 8> chords = {{
        {48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59},
        {48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59},
    }};
    Track t;
    for (std::size_t bar = 0; bar < 8; ++bar) {
        const double barStart = static_cast<double>(bar * 4) * beat;
        for (std::size_t b = 0; b < 4; ++b) bell(t, barStart + static_cast<double>(b) * beat, midiHz(melody[bar][b]), 0.22, 0.35);
        pad(t, barStart, beat * 5, chords[bar], 0.16);
        pluck(t, barStart, midiHz(chords[bar][0]), 0.35, beat * 2.5, n);
        pluck(t, barStart + 2 * beat, midiHz(chords[bar][1]), 0.25, beat * 2, n);
    }
    return fold(t, 32 * kBeat);
}

// The house: slower and darker, soft strings over a pad and the wind outside.
std::vector<float> houseMusic(Noise& n) {
    constexpr std::size_t kBeat = 36750;  // 72 beats a minute
    const double beat = static_cast<double>(kBeat) / kRate;
    const std::array<std::vector<int>, 8> chords = {{
        {50, 57, 62, 65}, {46, 53, 58, 62}, {41, 48, 57, 60}, {48, 55, 60, 64},
        {50, 57, 62, 65}, {43, 50, 58, 62}, {46, 53, 58, 65}, {45, 52, 57, 61},
    }};
    // A few notes a bar, sparse enough to think over.
    const std::array<std::array<int, 3>, 8> line = {{
        {74, 77, 69}, {70, 74, 77}, {72, 69, 65}, {67, 72, 76},
        {77, 74, 69}, {70, 67, 74}, {74, 70, 65}, {73, 69, 64},
    }};
    Track t;
    const std::size_t loop = 32 * kBeat;
    for (std::size_t bar = 0; bar < 8; ++bar) {
        const double barStart = static_cast<double>(bar * 4) * beat;
        pad(t, barStart, beat * 5.5, chords[bar], 0.2);
        pluck(t, barStart, midiHz(chords[bar][0] - 12), 0.35, beat * 3, n, 0.997);
        pluck(t, barStart + 1.0 * beat, midiHz(line[bar][0]), 0.22, beat * 2, n);
        pluck(t, barStart + 2.5 * beat, midiHz(line[bar][1]), 0.2, beat * 2, n);
        pluck(t, barStart + 3.0 * beat, midiHz(line[bar][2]), 0.18, beat * 2, n);
    }
    // The wind: noise low-passed twice round the loop so the filter's state meets itself.
    std::vector<double> wind(loop);
    for (double& v : wind) v = n.next();
    double low1 = 0, low2 = 0;
    const double k = 2 * std::sin(std::numbers::pi * 350.0 / kRate);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < loop; ++i) {
            low1 += k * (wind[i] - low1);
            low2 += k * (low1 - low2);
            if (pass == 1) {
                // Gusts twice round the loop, so they too meet at the join.
                const double gust = 0.5 + 0.5 * std::sin(kTau * 2.0 * static_cast<double>(i) / static_cast<double>(loop));
                t.add(i, 0.9 * gust * low2);
            }
        }
    }
    return fold(t, loop);
}

struct Made {
    std::vector<float> samples;
    bool loop = false;
};

// The recipe of each sound event. The switch names every one: a new event without a
// sound does not compile.
Made make(Sound s) {
    Noise n(0x5eed0000u + static_cast<std::uint32_t>(s));
    switch (s) {
        case Sound::Press: return {press(n)};
        case Sound::Arrow: return {arrow(n)};
        case Sound::ZoneOpen: return {zoneOpen(n)};
        case Sound::ZoneClose: return {zoneClose(n)};
        case Sound::Dial: return {dial(n)};
        case Sound::LockOpen: return {lockOpen(n)};
        case Sound::Take: return {take(n)};
        case Sound::DropUsed: return {dropUsed(n)};
        case Sound::DropPlaced: return {dropPlaced(n)};
        case Sound::DropRefused: return {dropRefused(n)};
        case Sound::Answer: return {answer(n)};
        case Sound::CountedPickup: return {countedPickup(n)};
        case Sound::ExamineOpen: return {examineOpen(n)};
        case Sound::ExamineClose: return {examineClose(n)};
        case Sound::Pause: return {pauseSound(n)};
        case Sound::Offline: return {offline(n)};
        case Sound::AdBreak: return {adBreak(n)};
        case Sound::Offer: return {offer(n)};
        case Sound::Hint: return {hint(n)};
        case Sound::Door: return {door(n)};
        case Sound::End: return {end(n)};
        case Sound::MusicTitle: return {titleMusic(n), true};
        case Sound::MusicHouse: return {houseMusic(n), true};
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FOLDER   (the art's sounds folder, assets/sounds)\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int failed = 0;
    for (const escape::platform::SoundRow& row : escape::platform::soundTable()) {
        Made made = make(row.id);
        const bool music = row.kind == escape::platform::SoundKind::Music;
        if (music) {
            levelMusic(made.samples);
        } else {
            levelEffect(made.samples);
        }
        const std::string path = (folder / std::filesystem::path(std::string(row.file)).filename()).string();
        const float quality = music ? 0.1f : 0.3f;
        const long loop = made.loop ? static_cast<long>(made.samples.size()) : 0;
        if (!writeOgg(path, made.samples, quality, loop, 0x48450000u + static_cast<std::uint32_t>(row.id))) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        std::printf("%-22s %6.2f s  RMS %6.1f dB  peak %6.1f dB\n", path.c_str(),
                    static_cast<double>(made.samples.size()) / kRate,
                    static_cast<double>(escape::sound_level::rmsDb(made.samples)),
                    static_cast<double>(escape::sound_level::peakDb(made.samples)));
    }
    return failed ? 1 : 0;
}
