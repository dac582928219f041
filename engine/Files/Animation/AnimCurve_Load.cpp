// Reading animation curves: the "ACRV" chunk and curve records embedded in sequences.
#include <memory>
#include <vector>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_FileCursor.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"

void AnimCurve_ReadChannels(SequenceFileCursor& cursor, CAnimCurve& curve) {
    // A channel record is at least 16 bytes, a point 24.
    const uint32_t channelCount = cursor.Count(16);
    for (uint32_t c = 0; c < channelCount && cursor.Ok(); ++c) {
        auto channel = std::make_unique<CAnimCurveChannel>();
        channel->m_hasName = cursor.Text(channel->m_name);
        channel->m_type = cursor.S32();
        channel->m_iterations = cursor.S32();
        const uint32_t pointCount = cursor.Count(24);
        for (uint32_t p = 0; p < pointCount && cursor.Ok(); ++p) {
            auto point = std::make_unique<CCurvePoint>();
            point->m_position = cursor.F32();
            point->m_value = cursor.F32();
            point->m_inX = cursor.F32();
            point->m_inY = cursor.F32();
            point->m_outX = cursor.F32();
            point->m_outY = cursor.F32();
            point->MarkChanged();
            channel->m_points.push_back(std::move(point));
        }
        channel->MarkChanged();
        curve.m_channels.push_back(std::move(channel));
    }
    curve.MarkChanged();
}

bool AnimCurve_LoadChunk(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(4, count)) {
        GameData_ReportDamage(chunk, "the animation curve count runs past the chunk");
        return false;
    }
    // Curves embedded in sequence tracks may already be in the table, so a damaged chunk
    // takes back only the curves it made.
    std::vector<CAnimCurve*> made;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(8 + i * 4));
        CAnimCurve* curve = AnimCurve_Create();
        if (curve == nullptr) break;
        made.push_back(curve);
        SequenceFileCursor cursor(file, record);
        curve->m_hasName = cursor.Text(curve->m_name);
        cursor.U32();
        AnimCurve_ReadChannels(cursor, *curve);
        if (!cursor.Ok()) {
            const std::string name = curve->m_hasName ? curve->m_name : std::string("(unnamed)");
            for (CAnimCurve* taken : made) AnimCurve_Free(taken);
            GameData_ReportDamage(chunk, "animation curve %u \"%s\" %s", i, name.c_str(), cursor.Problem());
            return false;
        }
        curve->m_loaded = true;
    }
    return true;
}

void AnimCurve_RegisterLoader() { Chunks_SetLoader(GameFile_Tag("ACRV"), AnimCurve_LoadChunk); }
