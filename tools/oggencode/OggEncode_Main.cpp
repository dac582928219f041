// qkoggencode: writes an Ogg Vorbis file of a test tone, for tests and demo data.
//
//   qkoggencode OUT.ogg RATE CHANNELS FRAMES HERTZ
//
// The tone is a sine of HERTZ at half scale on every channel (the right channel, when there is
// one, at half that frequency). This program links the reference Vorbis encoder; the engine
// decodes with Tremor, and both export vorbis_* names, so the two never share a binary.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

bool OggEncodeWritePages(ogg_stream_state* stream, FILE* out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
        if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) != static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) != static_cast<size_t>(page.body_len)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: qkoggencode OUT.ogg RATE CHANNELS FRAMES HERTZ\n");
        return 2;
    }
    const long rate = std::strtol(argv[2], nullptr, 10);
    const int channels = static_cast<int>(std::strtol(argv[3], nullptr, 10));
    const long frames = std::strtol(argv[4], nullptr, 10);
    const double hertz = std::strtod(argv[5], nullptr);
    if (rate < 8000 || rate > 192000 || channels < 1 || channels > 2 || frames < 0) {
        std::fprintf(stderr, "qkoggencode: bad rate, channel count or length\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "qkoggencode: cannot write %s\n", argv[1]);
        return 1;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        std::fprintf(stderr, "qkoggencode: the encoder refuses these settings\n");
        return 1;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);  // a fixed serial number keeps the output reproducible
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    bool ok = OggEncodeWritePages(&stream, out, true);
    constexpr long kChunk = 1024;
    long written = 0;
    bool ended = false;
    while (ok && !ended) {
        const long count = frames - written < kChunk ? frames - written : kChunk;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                const double t = static_cast<double>(written + i) / static_cast<double>(rate);
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * hertz * t / (c + 1)));
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            written += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = ok && OggEncodeWritePages(&stream, out, false);
                if (packet.e_o_s) ended = true;
            }
        }
        if (count == 0) break;  // the end was signalled and every packet is out
    }
    ok = ok && OggEncodeWritePages(&stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
