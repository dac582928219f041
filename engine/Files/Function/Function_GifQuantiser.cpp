#include "Files/Function/Function_GifQuantiser.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "Files/Code/Code_Error.h"

namespace {

constexpr int32_t kGifQuantCycles = 100;
constexpr int32_t kGifQuantReserved = 3;
constexpr int32_t kGifQuantFree = CGifQuantiser::kColours - kGifQuantReserved;
constexpr int32_t kGifQuantRadiusShift = 6;
constexpr int32_t kGifQuantInitialRadius = 32 << kGifQuantRadiusShift;
constexpr int32_t kGifQuantRadiusDecrement = 30;
constexpr int32_t kGifQuantInitialAlpha = 1 << 10;
constexpr double kGifQuantGamma = 1024.0;
constexpr double kGifQuantBeta = 1.0 / 1024.0;
constexpr double kGifQuantBetaGamma = kGifQuantBeta * kGifQuantGamma;
constexpr int32_t kGifQuantPrimes[4] = {499, 491, 487, 503};
constexpr int32_t kGifQuantMinPixels = 503;

int32_t GifQuant_Radius(int32_t biasedRadius) {
    const int32_t rad = biasedRadius >> kGifQuantRadiusShift;
    return rad <= 1 ? 0 : rad;
}

}  // namespace

CGifQuantiser::CGifQuantiser(int32_t sample) {
    if (sample <= 0 || sample > kMaxSample) {
        Code_Error("Sample must be 1..30");
        return;
    }
    m_sample = sample;
}

bool CGifQuantiser::SetPixels(const uint32_t* pixels, int32_t width, int32_t height) {
    const int64_t count = int64_t(width) * height;
    if (width <= 0 || height <= 0 || count < kGifQuantMinPixels) {
        Code_Error("Gif too small");
        return false;
    }
    m_pixels.assign(pixels, pixels + count);
    Init();
    return true;
}

void CGifQuantiser::Init() {
    for (int32_t c = 0; c < 3; ++c) m_network[0][c] = 0, m_network[1][c] = 255, m_network[2][c] = 0;
    for (int32_t i = 0; i < kColours; ++i) {
        m_bias[i] = 0;
        m_frequency[i] = 1.0 / kColours;
        if (i < kGifQuantReserved) continue;
        const double value = double(i - kGifQuantReserved) * 255.0 / kGifQuantFree;
        for (int32_t c = 0; c < 3; ++c) m_network[i][c] = value;
    }
}

void CGifQuantiser::Run() {
    if (!Valid() || m_pixels.empty()) return;
    Learn();
    Unbias();
    BuildIndex();
}

void CGifQuantiser::MoveTowards(int32_t i, double amount, double b, double g, double r) {
    m_network[i][0] -= amount * (m_network[i][0] - b);
    m_network[i][1] -= amount * (m_network[i][1] - g);
    m_network[i][2] -= amount * (m_network[i][2] - r);
}

int32_t CGifQuantiser::Contest(double b, double g, double r) {
    double best = 3.4028234663852886e38, bestBiased = best;
    int32_t bestPos = kGifQuantReserved, bestBiasedPos = kGifQuantReserved;
    for (int32_t i = kGifQuantReserved; i < kColours; ++i) {
        const double dist = std::fabs(m_network[i][0] - b) + std::fabs(m_network[i][1] - g) +
                            std::fabs(m_network[i][2] - r);
        if (dist < best) best = dist, bestPos = i;
        const double biased = dist - m_bias[i];
        if (biased < bestBiased) bestBiased = biased, bestBiasedPos = i;
        m_frequency[i] -= kGifQuantBeta * m_frequency[i];
        m_bias[i] += kGifQuantBetaGamma * m_frequency[i];
    }
    m_frequency[bestPos] += kGifQuantBeta;
    m_bias[bestPos] -= kGifQuantBetaGamma;
    return bestBiasedPos;
}

void CGifQuantiser::AlterNeighbours(double amount, int32_t rad, int32_t i, double b, double g, double r) {
    const int32_t hi = i + rad < kColours ? i + rad : kColours;
    const int32_t lo = i - rad > 2 ? i - rad : 2;
    int32_t j = i + 1, k = i - 1, q = 0;
    const int32_t radSquared = rad * rad;
    while (j < hi || k > lo) {
        const double f = amount * double(radSquared - q * q) / double(radSquared);
        ++q;
        if (j < hi) MoveTowards(j++, f, b, g, r);
        if (k > lo) MoveTowards(k--, f, b, g, r);
    }
}

// Fewer than 100 sampled pixels would give a schedule period of 0: learning then adapts after
// every pixel.
void CGifQuantiser::Learn() {
    const int32_t n = int32_t(m_pixels.size());
    const int32_t samplePixels = n / m_sample;
    int32_t delta = samplePixels / kGifQuantCycles;
    if (delta == 0) delta = 1;
    int32_t alpha = kGifQuantInitialAlpha;
    int32_t radius = kGifQuantInitialRadius;
    int32_t rad = GifQuant_Radius(radius);
    int32_t step = kGifQuantPrimes[3];
    for (int32_t p = 0; p < 3; ++p) {
        if (n % kGifQuantPrimes[p] != 0) {
            step = kGifQuantPrimes[p];
            break;
        }
    }
    int32_t pos = 0;
    for (int32_t i = 0; i < samplePixels; ++i) {
        const uint32_t pixel = m_pixels[size_t(pos)];
        const double b = double((pixel >> 16) & 0xFF), g = double((pixel >> 8) & 0xFF), r = double(pixel & 0xFF);
        if (i == 0) m_network[2][0] = b, m_network[2][1] = g, m_network[2][2] = r;
        int32_t j = -1;
        for (int32_t k = 0; k < kGifQuantReserved && j < 0; ++k) {
            if (m_network[k][0] == b && m_network[k][1] == g && m_network[k][2] == r) j = k;
        }
        if (j < 0) j = Contest(b, g, r);
        if (j >= kGifQuantReserved) {
            const double a = double(alpha) / kGifQuantInitialAlpha;
            MoveTowards(j, a, b, g, r);
            if (rad > 0) AlterNeighbours(a, rad, j, b, g, r);
        }
        pos += step;
        while (pos >= n) pos -= n;
        if ((i + 1) % delta == 0) {
            alpha -= alpha / (30 + (m_sample - 1) / 3);
            radius -= radius / kGifQuantRadiusDecrement;
            rad = GifQuant_Radius(radius);
        }
    }
}

void CGifQuantiser::Unbias() {
    for (int32_t i = 0; i < kColours; ++i) {
        for (int32_t c = 0; c < 3; ++c) {
            int32_t value = int32_t(m_network[i][c] + 0.5);
            m_colourMap[i][c] = value < 0 ? 0 : (value > 255 ? 255 : value);
        }
        m_colourMap[i][3] = i;
    }
}

// Sorts the palette by green (selection sort) and indexes the first entry of each green value.
void CGifQuantiser::BuildIndex() {
    int32_t previous = 0, start = 0;
    for (int32_t i = 0; i < kColours; ++i) {
        int32_t smallest = i;
        for (int32_t j = i + 1; j < kColours; ++j) {
            if (m_colourMap[j][1] < m_colourMap[smallest][1]) smallest = j;
        }
        if (smallest != i) {
            for (int32_t c = 0; c < 4; ++c) std::swap(m_colourMap[i][c], m_colourMap[smallest][c]);
        }
        const int32_t green = m_colourMap[i][1];
        if (green != previous) {
            m_index[previous] = (start + i) >> 1;
            for (int32_t v = previous + 1; v < green; ++v) m_index[v] = i;
            previous = green;
            start = i;
        }
    }
    m_index[previous] = (start + kColours - 1) >> 1;
    for (int32_t v = previous + 1; v < kColours; ++v) m_index[v] = kColours - 1;
}

int32_t CGifQuantiser::Search(int32_t b, int32_t g, int32_t r) const {
    int32_t bestDistance = 1000, best = -1;
    int32_t i = m_index[g & 0xFF], k = i - 1;
    while (i < kColours || k >= 0) {
        if (i < kColours) {
            const int32_t* entry = m_colourMap[i];
            int32_t dist = entry[1] - g;
            if (dist >= bestDistance) {
                i = kColours;
            } else {
                dist = std::abs(dist) + std::abs(entry[0] - b);
                if (dist < bestDistance) {
                    dist += std::abs(entry[2] - r);
                    if (dist < bestDistance) bestDistance = dist, best = i;
                }
                ++i;
            }
        }
        if (k >= 0) {
            const int32_t* entry = m_colourMap[k];
            int32_t dist = g - entry[1];
            if (dist >= bestDistance) {
                k = -1;
            } else {
                dist = std::abs(dist) + std::abs(entry[0] - b);
                if (dist < bestDistance) {
                    dist += std::abs(entry[2] - r);
                    if (dist < bestDistance) bestDistance = dist, best = k;
                }
                --k;
            }
        }
    }
    return best;
}
