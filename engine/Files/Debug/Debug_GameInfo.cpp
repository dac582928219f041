#include "Files/Debug/Debug_GameInfo.h"

#include <cstdint>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Function.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Script/Script_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Files/Variable/Variable_Names.h"

namespace {

// Section tags: the four bytes, read from the last to the first, spell the section's name.
constexpr uint32_t kGameInfoTagVersion = 0x5645525Fu;   // VER_
constexpr uint32_t kGameInfoTagCode = 0x434F4445u;      // CODE
constexpr uint32_t kGameInfoTagObjects = 0x4F424A5Fu;   // OBJ_
constexpr uint32_t kGameInfoTagScripts = 0x53435254u;   // SCRT
constexpr uint32_t kGameInfoTagNames = 0x46554E43u;     // FUNC
constexpr uint32_t kGameInfoTagRooms = 0x43434F44u;     // CCOD
constexpr uint32_t kGameInfoTagTimeLines = 0x544D4C4Eu; // TMLN
constexpr uint32_t kGameInfoVersion = 14;
constexpr uint32_t kGameInfoPlatform = 0;
constexpr uint32_t kGameInfoNone = 0xFFFFFFFFu;

// Code is named to the debugger by the address of its bytecode, which is what breakpoints and
// the running state name too; 0 for code without bytecode.
uint64_t GameInfoCodeAddress(const CCode* code) {
    if (code == nullptr || code->m_bytecode == nullptr) return 0;
    return reinterpret_cast<uintptr_t>(code->m_bytecode->code);
}

// u32 code index and u64 code address, or u32 0xFFFFFFFF without code.
void GameInfoWriteCodeRef(DebugPacketWriter& writer, const CCode* code) {
    if (code == nullptr) {
        writer.WriteU32(kGameInfoNone);
        return;
    }
    writer.WriteU32(static_cast<uint32_t>(code->m_index));
    writer.WriteU64(GameInfoCodeAddress(code));
}

void GameInfoWriteCodeList(DebugPacketWriter& writer) {
    writer.WriteU32(kGameInfoTagCode);
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (const CCode* code = Code_ListHead(); code != nullptr; code = code->m_next) {
        writer.WriteU32(static_cast<uint32_t>(code->m_index));
        writer.WriteText(code->m_name);
        ++written;
    }
    writer.PatchU32(count, written);
    Console_Debug().Output("%d code buffers added (%d)\n", static_cast<int32_t>(written),
                           static_cast<int32_t>(writer.Size()));
}

// Per script: its code index with the start and end of its bytecode, or 0xFFFFFFFF without
// code; then its name.
void GameInfoWriteScripts(DebugPacketWriter& writer) {
    writer.WriteU32(kGameInfoTagScripts);
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (int32_t i = 0; i < Script_Count(); ++i) {
        const CScript* script = Script_GetByIndex(i);
        if (script == nullptr) continue;
        const CCode* code = script->GetCode();
        if (code == nullptr && script->m_compiled == nullptr) {
            writer.WriteU32(kGameInfoNone);
        } else {
            writer.WriteU32(static_cast<uint32_t>(script->m_codeIndex) & 0x7FFFFFFFu);
            const uint64_t start = GameInfoCodeAddress(code);
            writer.WriteU64(start);
            writer.WriteU64(start != 0 ? start + static_cast<uint64_t>(code->m_bytecode->size) : 0);
        }
        writer.WriteText(script->m_name);
        ++written;
    }
    writer.PatchU32(count, written);
}

// The builtins, the named globals (id 100000 + n) and the instance-variable names.
void GameInfoWriteNames(DebugPacketWriter& writer) {
    writer.WriteU32(kGameInfoTagNames);
    const int32_t builtins = Function_Count();
    writer.WriteU32(static_cast<uint32_t>(builtins));
    for (int32_t i = 0; i < builtins; ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        writer.WriteText(Function_GetEntry(i, &entry, &routine, &argCount) && entry != nullptr ? entry->name : nullptr);
    }
    const size_t globals = writer.BeginCount();
    uint32_t written = 0;
    for (int32_t n = 0; n < Variable_GlobalVariableCount(); ++n) {
        const char* name = Variable_GetGlobalVariableName(n);
        if (name == nullptr || name[0] == '\0') continue;
        writer.WriteS32(VARIABLE_ID_GAME_BASE + n);
        writer.WriteText(name);
        ++written;
    }
    writer.PatchU32(globals, written);
    const auto listed = Variable_ListedNames();
    writer.WriteU32(static_cast<uint32_t>(listed.size()));
    for (const auto& [index, name] : listed) writer.WriteText(name);
}

// Per room: its name and creation code, then the instances of its definition that have
// creation code.
void GameInfoWriteRooms(DebugPacketWriter& writer) {
    writer.WriteU32(kGameInfoTagRooms);
    const int32_t rooms = Room_Count();
    writer.WriteU32(static_cast<uint32_t>(rooms));
    for (int32_t r = 0; r < rooms; ++r) {
        const CRoom* room = Room_Get(r);
        writer.WriteText(room != nullptr ? Room_GetName(r) : nullptr);
        GameInfoWriteCodeRef(writer, room != nullptr ? room->m_creationCode : nullptr);
        const size_t count = writer.BeginCount();
        uint32_t written = 0;
        const int32_t definitions = room != nullptr ? room->m_instanceDefinitions.count : 0;
        for (int32_t i = 0; i < definitions; ++i) {
            const RoomInstanceDefinition* definition = room->m_instanceDefinitions.entries[i];
            const CCode* code = definition != nullptr ? Code_GetByIndex(definition->creationCode) : nullptr;
            if (code == nullptr) continue;
            writer.WriteU32(static_cast<uint32_t>(code->m_index));
            writer.WriteU64(GameInfoCodeAddress(code));
            writer.WriteText(code->m_name);
            writer.WriteU32(static_cast<uint32_t>(definition->id));
            ++written;
        }
        writer.PatchU32(count, written);
    }
}

// The code a timeline moment runs: its event's code, or the code of the script it holds.
const CCode* GameInfoMomentCode(TimeLineSlot slot) {
    if (TimeLineSlot_IsScript(slot)) {
        const CScript* script = Script_GetByIndex(TimeLineSlot_Script(slot));
        return script != nullptr ? script->GetCode() : nullptr;
    }
    const CEvent* event = TimeLineSlot_Event(slot);
    return event != nullptr ? event->m_code : nullptr;
}

void GameInfoWriteTimeLines(DebugPacketWriter& writer) {
    writer.WriteU32(kGameInfoTagTimeLines);
    const int32_t timeLines = TimeLine_Count();
    writer.WriteU32(static_cast<uint32_t>(timeLines));
    for (int32_t t = 0; t < timeLines; ++t) {
        const CTimeLine* timeLine = TimeLine_Get(t);
        writer.WriteText(timeLine != nullptr ? TimeLine_GetName(t) : nullptr);
        const int32_t moments = timeLine != nullptr ? timeLine->GetMomentCount() : 0;
        writer.WriteU32(static_cast<uint32_t>(moments));
        for (int32_t m = 0; m < moments; ++m) {
            writer.WriteU32(static_cast<uint32_t>(timeLine->GetMomentTime(m)));
            const CCode* code = GameInfoMomentCode(timeLine->GetMomentEvent(m));
            writer.WriteU32(code != nullptr ? static_cast<uint32_t>(code->m_index) : kGameInfoNone);
            writer.WriteU64(GameInfoCodeAddress(code));
        }
    }
}

// The handlers an object defines itself for one event type, in the event map's order.
void GameInfoWriteObjectEvents(DebugPacketWriter& writer, const CObjectTS& object, int32_t type) {
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    const ObjectEventMap* events = object.m_events;
    for (int32_t slot = 0; events != nullptr && slot < events->m_capacity; ++slot) {
        const ObjectEventMap::Element& entry = events->m_elements[slot];
        if (entry.hash == 0 || entry.value == nullptr || entry.value->m_objectIndex != object.m_index) continue;
        if (static_cast<int32_t>(static_cast<uint64_t>(entry.key) >> 32) != type) continue;
        const CCode* code = entry.value->m_code;
        writer.WriteU32(static_cast<uint32_t>(static_cast<int32_t>(entry.key)));
        writer.WriteU32(code != nullptr ? static_cast<uint32_t>(code->m_index) : kGameInfoNone);
        writer.WriteU64(GameInfoCodeAddress(code));
        writer.WriteText(code != nullptr ? code->m_name : nullptr);
        ++written;
    }
    if (written != 0) writer.PatchU32(count, written);
}

}  // namespace

void Debug_WriteObjectTable(DebugPacketWriter& writer) {
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (int32_t i = 0; i < Object_LoadedCount(); ++i) {
        const CObjectTS* object = Object_FindByIndex(i);
        if (object == nullptr) continue;
        writer.WriteU32(static_cast<uint32_t>(i));
        uint32_t flags = 0;
        if (object->IsSolid()) flags |= 1;
        if (object->IsVisible()) flags |= 2;
        if (object->IsPersistent()) flags |= 4;
        writer.WriteU32(flags);
        writer.WriteU32(static_cast<uint32_t>(object->m_spriteIndex));
        writer.WriteU32(static_cast<uint32_t>(object->m_maskIndex));
        writer.WriteU32(static_cast<uint32_t>(object->m_depth));
        writer.WriteU32(static_cast<uint32_t>(object->m_parentIndex));
        writer.WriteText(object->m_name);
        for (int32_t type = 0; type < EVENT_TYPE_COUNT; ++type) GameInfoWriteObjectEvents(writer, *object, type);
        ++written;
    }
    writer.PatchU32(count, written);
}

void Debug_WriteGameInfo(DebugPacketWriter& writer) {
    writer.WriteU32(kGameInfoTagVersion);
    writer.WriteU32(kGameInfoVersion);
    writer.WriteU32(kGameInfoPlatform);
    GameInfoWriteCodeList(writer);
    writer.WriteU32(kGameInfoTagObjects);
    Debug_WriteObjectTable(writer);
    GameInfoWriteScripts(writer);
    GameInfoWriteNames(writer);
    GameInfoWriteRooms(writer);
    GameInfoWriteTimeLines(writer);
}
