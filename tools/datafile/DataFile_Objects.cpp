#include "tools/datafile/DataFile_Objects.h"

#include <algorithm>
#include <cstring>

#include "tools/datafile/DataFile.h"

namespace datafile::detail {

namespace {

constexpr uint32_t kPhysicsVersion = 6;
constexpr uint32_t kPhysicsFrictionVersion = 9;
constexpr int32_t kEventTypeCount = 15;
constexpr uint32_t kActionRecordWords = 9;
constexpr uint32_t kActionCodeIndexWord = 8;

void Float(ChunkData& chunk, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    chunk.U32(bits);
}

// An action record for a code index; returns its position in the chunk.
uint32_t WriteAction(ChunkData& chunk, int32_t codeIndex) {
    const uint32_t at = chunk.Size();
    for (uint32_t word = 0; word < kActionRecordWords; ++word)
        chunk.S32(word == kActionCodeIndexWord ? codeIndex : 0);
    return at;
}

void WritePhysics(ChunkData& chunk, const ObjectPhysicsDesc& physics, uint32_t version) {
    chunk.U32(physics.usesPhysics ? 1 : 0);
    chunk.U32(physics.sensor ? 1 : 0);
    chunk.S32(physics.shape);
    Float(chunk, physics.density);
    Float(chunk, physics.restitution);
    chunk.S32(physics.group);
    Float(chunk, physics.linearDamping);
    Float(chunk, physics.angularDamping);
    chunk.U32(static_cast<uint32_t>(physics.points.size()));
    if (version >= kPhysicsFrictionVersion) {
        Float(chunk, physics.friction);
        chunk.U32(physics.awake ? 1 : 0);
        chunk.U32(physics.kinematic ? 1 : 0);
    }
    for (const auto& [x, y] : physics.points) {
        Float(chunk, x);
        Float(chunk, y);
    }
}

// The event-type table of an object record; the lists and records follow later in the chunk.
void WriteEvents(ChunkData& chunk, const ObjectDesc& object) {
    int32_t types = kEventTypeCount;
    for (const ObjectEventDesc& event : object.events) {
        if (event.type < 0) throw WriteError("an object event has a negative type");
        types = std::max(types, event.type + 1);
    }
    chunk.U32(static_cast<uint32_t>(types));
    const uint32_t table = chunk.Size();
    for (int32_t type = 0; type < types; ++type) chunk.U32(0);
    for (int32_t type = 0; type < types; ++type) {
        std::vector<const ObjectEventDesc*> ofType;
        for (const ObjectEventDesc& event : object.events) {
            if (event.type == type) ofType.push_back(&event);
        }
        chunk.AddressAt(table + static_cast<uint32_t>(type) * 4, "OBJT", chunk.Size());
        chunk.U32(static_cast<uint32_t>(ofType.size()));
        const uint32_t records = chunk.Size();
        for (size_t i = 0; i < ofType.size(); ++i) chunk.U32(0);
        for (size_t i = 0; i < ofType.size(); ++i) {
            chunk.AddressAt(records + static_cast<uint32_t>(i) * 4, "OBJT", chunk.Size());
            chunk.S32(ofType[i]->number);
            chunk.U32(ofType[i]->codeIndex ? 1 : 0);
            if (!ofType[i]->codeIndex) continue;
            const uint32_t actionField = chunk.Size();
            chunk.U32(0);
            chunk.AddressAt(actionField, "OBJT", WriteAction(chunk, *ofType[i]->codeIndex));
        }
    }
}

}  // namespace

ChunkData BuildObjects(const std::vector<ObjectDesc>& objects, uint32_t bytecodeVersion,
                       StringPool& pool) {
    ChunkData chunk("OBJT");
    chunk.U32(static_cast<uint32_t>(objects.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < objects.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < objects.size(); ++i) {
        const ObjectDesc& object = objects[i];
        if (object.empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "OBJT", chunk.Size());
        chunk.OptionalText(pool, object.name);
        chunk.S32(object.sprite);
        chunk.U32(object.visible ? 1 : 0);
        chunk.U32(object.solid ? 1 : 0);
        chunk.S32(object.depth);
        chunk.U32(object.persistent ? 1 : 0);
        chunk.S32(object.parent);
        chunk.S32(object.mask);
        if (bytecodeVersion >= kPhysicsVersion)
            WritePhysics(chunk, object.physics, bytecodeVersion);
        WriteEvents(chunk, object);
    }
    return chunk;
}

ChunkData BuildTimeLines(const std::vector<TimeLineDesc>& timeLines, StringPool& pool) {
    ChunkData chunk("TMLN");
    chunk.U32(static_cast<uint32_t>(timeLines.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < timeLines.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < timeLines.size(); ++i) {
        const TimeLineDesc& timeLine = timeLines[i];
        if (timeLine.empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "TMLN", chunk.Size());
        chunk.OptionalText(pool, timeLine.name);
        chunk.U32(static_cast<uint32_t>(timeLine.moments.size()));
        const uint32_t pairs = chunk.Size();
        for (const TimeLineMomentDesc& moment : timeLine.moments) {
            chunk.S32(moment.time);
            chunk.U32(0);
        }
        for (size_t m = 0; m < timeLine.moments.size(); ++m) {
            const TimeLineMomentDesc& moment = timeLine.moments[m];
            if (moment.noEvent) continue;
            chunk.AddressAt(pairs + static_cast<uint32_t>(m) * 8 + 4, "TMLN", chunk.Size());
            chunk.U32(moment.codeIndex ? 1 : 0);
            const uint32_t actionField = chunk.Size();
            chunk.U32(0);
            if (moment.codeIndex)
                chunk.AddressAt(actionField, "TMLN", WriteAction(chunk, *moment.codeIndex));
        }
    }
    return chunk;
}

}  // namespace datafile::detail
