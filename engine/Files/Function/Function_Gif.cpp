// The GIF writer. A writer holds giflib's GIF-file record, opened on an output routine that
// appends to a grow buffer, and the frames recorded so far; saving writes the screen descriptor
// with the 3-3-2 palette, then each frame's two extension blocks (the looping application block
// and the graphics control block with its delay), image descriptor, colour map and raster, and
// the trailer.
//
// The frames are kept in records of our own and written through giflib's sequential writer:
// that writes the same bytes as its whole-file writer, and every block it allocates is freed by
// its own close, whichever giflib release is installed.
#include "Files/Function/Function_Gif.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_GifQuantiser.h"
#include "Files/Graphics/Graphics_Surface.h"

namespace {

constexpr int32_t kGifBufferStart = 16384;
constexpr int32_t kGifPaletteSize = 256;
constexpr int32_t kGifQuantiserSample = 30;

struct GifFrameRecord {
    std::vector<uint8_t> raster;  // one palette index per pixel
    std::vector<GifColorType> colours;  // the frame's own palette; empty: the global one
    int32_t delay = 0;
};

struct GifWriterRecord {
    GifFileType* gif = nullptr;
    int32_t buffer = -1;
    int32_t width = 0, height = 0;
    int32_t background = 0;
    std::vector<GifFrameRecord> frames;
};

std::vector<std::unique_ptr<GifWriterRecord>> g_gifWriters;

int GifWriter_Output(GifFileType* gif, const GifByteType* bytes, int length) {
    IBuffer* buffer = Buffer_Get(int32_t(reinterpret_cast<intptr_t>(gif->UserData)));
    if (buffer != nullptr && length > 0) buffer->WriteArray(BUFFER_U8, bytes, length);
    return length;
}

GifWriterRecord* GifWriter_Get(int32_t id) {
    if (id < 0 || size_t(id) >= g_gifWriters.size()) return nullptr;
    return g_gifWriters[size_t(id)].get();
}

// The first empty slot; with none the table doubles (from one slot) and the first new one is taken.
int32_t GifWriter_TakeSlot() {
    for (size_t i = 0; i < g_gifWriters.size(); ++i) {
        if (!g_gifWriters[i]) return int32_t(i);
    }
    const size_t first = g_gifWriters.size();
    g_gifWriters.resize(first == 0 ? 1 : first * 2);
    return int32_t(first);
}

std::vector<GifColorType> GifWriter_Palette332() {
    std::vector<GifColorType> colours(kGifPaletteSize);
    for (int32_t r = 0; r < 8; ++r) {
        for (int32_t g = 0; g < 8; ++g) {
            for (int32_t b = 0; b < 4; ++b) {
                GifColorType& c = colours[size_t(r * 32 + g * 4 + b)];
                c.Red = GifByteType((r * 2 + 1) * 255 / 16);
                c.Green = GifByteType((g * 2 + 1) * 255 / 16);
                c.Blue = GifByteType((b * 2 + 1) * 255 / 8);
            }
        }
    }
    return colours;
}

bool GifWriter_PutFrame(GifFileType* gif, const GifWriterRecord& writer, const GifFrameRecord& frame) {
    static const GifByteType kLoopName[11] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[3] = {1, 0, 0};
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    control.DelayTime = frame.delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    EGifGCBToExtension(&control, controlBytes);
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof(kLoopName), kLoopName) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof(kLoopForever), kLoopForever) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK ||
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof(controlBytes), controlBytes) != GIF_OK) {
        return false;
    }
    ColorMapObject* map = nullptr;
    if (!frame.colours.empty()) {
        map = GifMakeMapObject(kGifPaletteSize, frame.colours.data());
        if (map == nullptr) return false;
    }
    const bool described = EGifPutImageDesc(gif, 0, 0, writer.width, writer.height, false, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!described) return false;
    for (int32_t row = 0; row < writer.height; ++row) {
        auto* line = const_cast<GifPixelType*>(frame.raster.data() + size_t(row) * size_t(writer.width));
        if (EGifPutLine(gif, line, writer.width) != GIF_OK) return false;
    }
    return true;
}

bool GifWriter_PutAll(GifWriterRecord& writer) {
    std::vector<GifColorType> palette = GifWriter_Palette332();
    ColorMapObject* map = GifMakeMapObject(kGifPaletteSize, palette.data());
    if (map == nullptr) return false;
    EGifSetGifVersion(writer.gif, true);
    const bool described =
        EGifPutScreenDesc(writer.gif, writer.width, writer.height, 8, writer.background, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!described) return false;
    for (const GifFrameRecord& frame : writer.frames) {
        if (!GifWriter_PutFrame(writer.gif, writer, frame)) return false;
    }
    return true;
}

// The frame's pixel (column j, row i) from the block when (j + x, i + y) lies inside it.
template <typename Visit>
void GifWriter_ForCovered(const GifWriterRecord& writer, int32_t pixelWidth, int32_t pixelHeight, int32_t x,
                          int32_t y, Visit visit) {
    for (int32_t i = 0; i < writer.height; ++i) {
        const int64_t sy = int64_t(i) + y;
        if (sy < 0 || sy >= pixelHeight) continue;
        for (int32_t j = 0; j < writer.width; ++j) {
            const int64_t sx = int64_t(j) + x;
            if (sx < 0 || sx >= pixelWidth) continue;
            visit(size_t(i) * size_t(writer.width) + size_t(j), size_t(sy) * size_t(pixelWidth) + size_t(sx));
        }
    }
}

void GifWriter_Free(GifWriterRecord& writer) {
    int error = 0;
    if (writer.gif != nullptr) EGifCloseFile(writer.gif, &error);
    writer.gif = nullptr;
}

}  // namespace

int32_t Gif_PaletteIndex(uint32_t colour) {
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return int32_t((r >> 5) * 32 + (g >> 5) * 4 + (b >> 6));
}

int32_t Gif_Open(int32_t width, int32_t height, int32_t backgroundIndex) {
    if (width <= 0 || height <= 0 || int64_t(width) * height > INT32_MAX) return -1;
    const int32_t buffer = Buffer_Create(kGifBufferStart, BUFFER_GROW, 1);
    if (buffer < 0) return -1;
    int error = 0;
    GifFileType* gif = EGifOpen(reinterpret_cast<void*>(intptr_t(buffer)), GifWriter_Output, &error);
    if (gif == nullptr) {
        Buffer_Free(buffer);
        return -1;
    }
    const int32_t id = GifWriter_TakeSlot();
    auto writer = std::make_unique<GifWriterRecord>();
    writer->gif = gif;
    writer->buffer = buffer;
    writer->width = width;
    writer->height = height;
    writer->background = backgroundIndex;
    g_gifWriters[size_t(id)] = std::move(writer);
    return id;
}

int32_t Gif_AddFrame(int32_t id, const uint32_t* pixels, int32_t pixelWidth, int32_t pixelHeight, int32_t delay,
                     int32_t x, int32_t y, bool quantise) {
    GifWriterRecord* writer = GifWriter_Get(id);
    if (writer == nullptr || pixels == nullptr || pixelWidth <= 0 || pixelHeight <= 0) return -1;
    const size_t area = size_t(writer->width) * size_t(writer->height);
    GifFrameRecord frame;
    frame.delay = delay;
    try {
        frame.raster.assign(area, uint8_t(writer->background));
        if (quantise) {
            std::vector<uint32_t> covered(area, 0);
            GifWriter_ForCovered(*writer, pixelWidth, pixelHeight, x, y,
                                 [&](size_t to, size_t from) { covered[to] = pixels[from]; });
            auto quantiser = std::make_unique<CGifQuantiser>(kGifQuantiserSample);
            if (!quantiser->Valid() || !quantiser->SetPixels(covered.data(), writer->width, writer->height)) return -1;
            quantiser->Run();
            frame.colours.resize(kGifPaletteSize);
            for (int32_t k = 0; k < kGifPaletteSize; ++k) {
                const int32_t* entry = quantiser->Entry(k);
                frame.colours[size_t(k)] = GifColorType{GifByteType(entry[2]), GifByteType(entry[1]), GifByteType(entry[0])};
            }
            for (size_t p = 0; p < area; ++p) {
                const uint32_t c = covered[p];
                frame.raster[p] = uint8_t(quantiser->Search(int32_t((c >> 16) & 0xFF), int32_t((c >> 8) & 0xFF),
                                                            int32_t(c & 0xFF)));
            }
        } else {
            GifWriter_ForCovered(*writer, pixelWidth, pixelHeight, x, y, [&](size_t to, size_t from) {
                frame.raster[to] = uint8_t(Gif_PaletteIndex(pixels[from]));
            });
        }
        writer->frames.push_back(std::move(frame));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

int32_t Gif_Finish(int32_t id) {
    GifWriterRecord* writer = GifWriter_Get(id);
    if (writer == nullptr) return -1;
    const bool written = GifWriter_PutAll(*writer);
    GifWriter_Free(*writer);
    const int32_t buffer = writer->buffer;
    g_gifWriters[size_t(id)].reset();
    if (!written) {
        Buffer_Free(buffer);
        return -1;
    }
    return buffer;
}

void Gif_CloseAll() {
    for (std::unique_ptr<GifWriterRecord>& writer : g_gifWriters) {
        if (!writer) continue;
        GifWriter_Free(*writer);
        Buffer_Free(writer->buffer);
    }
    g_gifWriters.clear();
}

QK_BUILTIN(F_gif_open) {
    Builtin_ReturnReal(result, -1);
    if (argc < 2) {
        Code_Error("gif_open: must specify dimensions for gif");
        return;
    }
    const int32_t width = QKGetInt32(args, 0);
    const int32_t height = QKGetInt32(args, 1);
    const int32_t background = argc > 2 ? Gif_PaletteIndex(uint32_t(QKGetInt32(args, 2))) : 0;
    Builtin_ReturnReal(result, Gif_Open(width, height, background));
}

// id, surface, delay [, x, y [, quality]]: quality 0 maps to the palette, any other quantises.
QK_BUILTIN(F_gif_add_surface) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const int32_t id = QKGetInt32(a.Values(), 0);
    const int32_t surface = QKGetInt32(a.Values(), 1);
    const int32_t delay = QKGetInt32(a.Values(), 2);
    const int32_t x = argc > 4 ? QKGetInt32(args, 3) : 0;
    const int32_t y = argc > 4 ? QKGetInt32(args, 4) : 0;
    const bool quantise = argc >= 6 ? QKGetInt32(args, 5) != 0 : true;
    if (GifWriter_Get(id) == nullptr || !GR_Surface_Exists(surface)) return;
    SurfacePixels pixels;
    if (!GR_Surface_GrabPixels(surface, 0, 0, GR_Surface_GetWidth(surface), GR_Surface_GetHeight(surface), pixels)) {
        return;
    }
    Builtin_ReturnReal(result, Gif_AddFrame(id, pixels.pixels.data(), pixels.width, pixels.height, delay, x, y, quantise));
}

QK_BUILTIN(F_gif_save) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const int32_t buffer = Gif_Finish(QKGetInt32(a.Values(), 0));
    if (buffer < 0) return;
    if (IBuffer* bytes = Buffer_Get(buffer)) bytes->Save(QKGetString(a.Values(), 1), 0, -1);
    Buffer_Free(buffer);
    Builtin_ReturnReal(result, 0);
}

QK_BUILTIN(F_gif_save_buffer) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Gif_Finish(QKGetInt32(a.Values(), 0)));
}
