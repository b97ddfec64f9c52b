// How loud a sound is, measured one way for the synthesiser that levels the game's sounds
// and for the test that checks the files it wrote. Mono samples in [-1, 1].
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace escape::sound_level {

inline constexpr int kRate = 44100;
// Loudness is the loudest stretch of this length: a click and a long chord compare by
// how loud they are while they sound, not by how long they last.
inline constexpr std::size_t kWindow = kRate / 20;  // 50 ms
inline constexpr std::size_t kHop = kRate / 200;    // 5 ms

inline float dbfs(double amplitude) { return amplitude > 0 ? static_cast<float>(20.0 * std::log10(amplitude)) : -200.0f; }

inline float peakDb(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return dbfs(peak);
}

inline float rmsDb(const std::vector<float>& s) {
    if (s.empty()) return -200.0f;
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return dbfs(std::sqrt(sum / static_cast<double>(s.size())));
}

// The RMS of the loudest 50 ms, in dB below full scale.
inline float loudnessDb(const std::vector<float>& s) {
    if (s.empty()) return -200.0f;
    const std::size_t w = std::min(kWindow, s.size());
    double best = 0;
    for (std::size_t start = 0; start + w <= s.size(); start += kHop) {
        double sum = 0;
        for (std::size_t i = start; i < start + w; ++i) sum += static_cast<double>(s[i]) * s[i];
        best = std::max(best, sum / static_cast<double>(w));
        if (start + w == s.size()) break;
    }
    return dbfs(std::sqrt(best));
}

// How much of a sound lies above `hz`, in dB against its whole RMS: what makes a click
// bite. Two one-pole high-passes in a row (12 dB an octave below `hz`).
inline float highShareDb(const std::vector<float>& s, double hz) {
    const double a = 1.0 / (1.0 + 2.0 * 3.14159265358979 * hz / kRate);
    std::vector<float> high(s.size());
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<float>& in = pass == 0 ? s : high;
        double lastIn = 0, lastOut = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = in[i];
            lastOut = a * (lastOut + x - lastIn);
            lastIn = x;
            high[i] = static_cast<float>(lastOut);
        }
    }
    return rmsDb(high) - rmsDb(s);
}

// How sharply a loop turns where its end meets its start, against how sharply it turns
// anywhere inside (second differences, which a step shows up in far above the music's own
// low notes): about 1 or less where the loop joins as smoothly as it runs; a file cut at
// two random places gives 15 as often as not.
inline float joinStep(const std::vector<float>& s) {
    const std::size_t n = s.size();
    if (n < 4) return 0;
    auto bend = [](double a, double b, double c) { return std::fabs(a - 2 * b + c); };
    double sum = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) sum += std::pow(bend(s[i - 1], s[i], s[i + 1]), 2);
    const double typical = std::sqrt(sum / static_cast<double>(n - 2));
    const double join = std::max(bend(s[n - 2], s[n - 1], s[0]), bend(s[n - 1], s[0], s[1]));
    return typical > 0 ? static_cast<float>(join / typical) : 0.0f;
}

}  // namespace escape::sound_level
