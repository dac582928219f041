// The colour quantiser of the GIF writer: a floating-point NeuQuant (Kohonen network) that
// learns a 256-colour palette from a sample of a frame's pixels, with three reserved entries:
// black, white and the frame's first pixel (its background).
#pragma once

#include <cstdint>
#include <vector>

class CGifQuantiser {
public:
    static constexpr int32_t kColours = 256;
    static constexpr int32_t kMaxSample = 30;

    // Sampling factor 1..30; another one raises "Sample must be 1..30" and leaves it invalid.
    explicit CGifQuantiser(int32_t sample);
    bool Valid() const { return m_sample > 0; }

    // Pixels as 32-bit words, red in the low byte; alpha is ignored. Fewer than 503 pixels
    // raise "Gif too small" and give false.
    bool SetPixels(const uint32_t* pixels, int32_t width, int32_t height);
    // Learning, unbiasing and the index by green, in that order.
    void Run();
    // The sorted palette position nearest to (blue, green, red).
    int32_t Search(int32_t b, int32_t g, int32_t r) const;
    // Palette entry k: blue, green, red and the network position it came from.
    const int32_t* Entry(int32_t k) const { return m_colourMap[k]; }

private:
    void Init();
    void Learn();
    void Unbias();
    void BuildIndex();
    int32_t Contest(double b, double g, double r);
    void MoveTowards(int32_t i, double amount, double b, double g, double r);
    void AlterNeighbours(double amount, int32_t rad, int32_t i, double b, double g, double r);

    int32_t m_sample = 0;
    std::vector<uint32_t> m_pixels;
    double m_network[kColours][3] = {};
    int32_t m_colourMap[kColours][4] = {};
    int32_t m_index[kColours] = {};
    double m_bias[kColours] = {};
    double m_frequency[kColours] = {};
};
