// The OBJT chunk: the object table and its records.
//
// Chunk data: u32 count N, then N file offsets of object records (0 = no object with that
// index). Object record, 32-bit words (V = the header's bytecode version):
//    0 name offset      4 sprite        8 visible      12 solid       16 depth
//   20 persistent      24 parent index 28 mask
//   V >= 6: 32 uses physics, 36 sensor, 40 shape, 44 density, 48 restitution, 52 group,
//           56 linear damping, 60 angular damping, 64 shape point count P
//   V >= 9: 68 friction, 72 awake, 76 kinematic
//   V >= 6: P pairs of floats (x, y)
//   then the event type count T and T offsets of event lists, list t holding the handlers of
//   event type t: a count E and E offsets of event records {number, action count, action
//   record offsets...}. Only the first action record is read (CEvent::LoadFromAction).
#include <cstring>

#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Object/Object_Prepare.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kPhysicsVersion = 6;
constexpr uint32_t kPhysicsFrictionVersion = 9;
constexpr float kDefaultFriction = 0.2f;

// Sprite words whose bits 28-30 are clear carry the mark in bit 31.
constexpr uint32_t kSpriteKindBits = 0x70000000u;
constexpr uint32_t kSpriteMarkBit = 0x80000000u;

// Reads the words of a record one after the other; the first read outside the file makes
// every later one fail too.
class RecordCursor {
  public:
    RecordCursor(const GameFileImage& file, uint64_t at) : m_file(file), m_at(at) {}

    bool Ok() const { return m_ok; }
    uint64_t At() const { return m_at; }
    // True when n more words lie inside the file.
    bool HasWords(uint64_t n) {
        m_ok = m_ok && m_file.Holds(m_at, n * 4);
        return m_ok;
    }
    uint32_t U32() {
        uint32_t value = 0;
        m_ok = m_ok && m_file.ReadU32(m_at, value);
        m_at += 4;
        return m_ok ? value : 0;
    }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    bool Flag() { return U32() != 0; }
    float F32() {
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

  private:
    const GameFileImage& m_file;
    uint64_t m_at;
    bool m_ok = true;
};

int32_t TakeSpriteMark(uint32_t word) {
    if ((word & kSpriteKindBits) != 0) return static_cast<int32_t>(word);
    if ((word & kSpriteMarkBit) != 0) Object_SetMarkedFlag(true);
    return static_cast<int32_t>(word & ~kSpriteMarkBit);
}

// One event list: its handlers become the record's own.
bool LoadEventList(CObjectTS& record, const GameFileImage& file, uint32_t list, int32_t type) {
    RecordCursor in(file, list);
    const uint32_t count = in.U32();
    if (!in.HasWords(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t eventRecord = in.U32();
        if (eventRecord == 0) return false;
        RecordCursor event(file, eventRecord);
        const int32_t number = event.S32();
        const uint32_t actions = event.U32();
        const uint32_t firstAction = actions > 0 ? event.U32() : 0;
        if (!event.Ok()) return false;
        auto* handler = new CEvent();
        if (!handler->LoadFromAction(file, firstAction)) {
            delete handler;
            return false;
        }
        record.AddOwnEvent(type, number, handler);
    }
    return true;
}

}  // namespace

bool CObjectTS::LoadFromRecord(const GameFileImage& file, uint32_t record, uint32_t bytecodeVersion,
                               const char*& problem) {
    Reset();
    RecordCursor in(file, record);
    in.U32();  // the name: the table copies it
    m_spriteIndex = TakeSpriteMark(in.U32());
    m_flags = OBJECT_INDEXABLE;
    if (in.Flag()) m_flags |= OBJECT_VISIBLE;
    if (in.Flag()) m_flags |= OBJECT_SOLID;
    m_depth = in.S32();
    if (in.Flag()) m_flags |= OBJECT_PERSISTENT;
    m_parentIndex = in.S32();
    m_maskIndex = in.S32();
    m_physicsFriction = kDefaultFriction;
    m_physicsAwake = true;
    m_physicsKinematic = false;
    if (bytecodeVersion >= kPhysicsVersion) {
        m_usesPhysics = in.Flag();
        m_physicsSensor = in.Flag();
        m_physicsShape = in.S32();
        m_physicsDensity = in.F32();
        m_physicsRestitution = in.F32();
        m_physicsGroup = in.S32();
        m_physicsLinearDamping = in.F32();
        m_physicsAngularDamping = in.F32();
        const uint32_t points = in.U32();
        if (bytecodeVersion >= kPhysicsFrictionVersion) {
            m_physicsFriction = in.F32();
            m_physicsAwake = in.Flag();
            m_physicsKinematic = in.Flag();
        }
        if (!in.HasWords(uint64_t{points} * 2)) {
            problem = "has physics shape points outside the file";
            return false;
        }
        if (points > 0) {
            m_physicsShapePointCount = static_cast<int32_t>(points);
            m_physicsShapePoints = static_cast<float*>(QK_ALLOC(sizeof(float) * 2 * points));
            for (uint32_t i = 0; i < points * 2; ++i) m_physicsShapePoints[i] = in.F32();
        }
    }
    const uint32_t types = in.U32();
    if (!in.HasWords(types)) {
        problem = "has a record or event-type table outside the file";
        return false;
    }
    for (uint32_t type = 0; type < types; ++type) {
        const uint32_t list = in.U32();
        if (list != 0 && !LoadEventList(*this, file, list, static_cast<int32_t>(type))) {
            problem = "has an event list or event record outside the file";
            return false;
        }
    }
    return true;
}

bool Object_Load(const GameFileImage& file, const GameChunk& chunk) {
    Object_InitTable();
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the object count runs past the chunk");
        return false;
    }
    Object_SetLoadedCount(static_cast<int32_t>(count));
    const uint32_t version = g_GameData.header.bytecodeVersion;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(4 + i * 4));
        if (record == 0) continue;
        auto* object = new CObjectTS(static_cast<int32_t>(i), nullptr);
        Object_AddToTable(object);
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        const char* problem = "has a name outside the file";
        if (!file.ReadU32(record, nameOffset) ||
            (nameOffset != 0 && !file.ReadText(nameOffset, name)) ||
            !object->LoadFromRecord(file, record, version, problem)) {
            GameData_ReportDamage(chunk, "object %u %s", i, problem);
            Object_InitTable();
            return false;
        }
        object->SetName(name);
    }
    const int32_t looping = Object_FindParentCycle();
    if (looping >= 0) {
        GameData_ReportDamage(
            chunk, "object %s (%d) is its own ancestor: its chain of parents loops back to it",
            Object_GetName(looping), looping);
        Object_InitTable();
        return false;
    }
    Object_PrepareAll();
    Object_SetExtraIndex(Object_Add());
    return true;
}

void Object_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("OBJT"), Object_Load);
    Chunks_SetReset(GameFile_Tag("OBJT"), Object_InitTable);
}
