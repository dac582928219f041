// Drawing a path as a line strip.
#include <algorithm>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Path/Path_Main.h"

void CPath::Draw(float x, float y, bool absolute) const {
    const std::vector<PathPosition> vertices = DrawVertices(x, y, absolute);
    const uint32_t colour = 0xFF000000u | (GR_Draw_GetColour() & 0xFFFFFFu);
    const float depth = GR_GetDrawDepth();
    // A strip longer than the batch holds goes in pieces that share their end vertices.
    const size_t piece = static_cast<size_t>(GR_MaxBatchVertices());
    for (size_t start = 0; start + 1 < vertices.size(); start += piece - 1) {
        const size_t count = std::min(piece, vertices.size() - start);
        auto* out = static_cast<VertexColour*>(GR_Batch_AllocVertices(
            kPrimLineStrip, nullptr, kVertexColour, static_cast<int32_t>(count)));
        for (size_t k = 0; k < count; ++k) {
            out[k] = VertexColour{vertices[start + k].x, vertices[start + k].y, depth, colour};
        }
        GR_Batch_Flush();
    }
}
