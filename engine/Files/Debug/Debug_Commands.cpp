#include "Files/Debug/Debug_Commands.h"
#include "Files/Debug/Debug_Textures.h"

#include <malloc.h>

#include <cstring>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC_State.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/VM_Break.h"
#include "Files/Code/VM_Internal.h"
#include "Files/Debug/Debug_CodeBlock.h"
#include "Files/Debug/Debug_GameInfo.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debug/Debug_State.h"
#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/IO/IO_DebugFile.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/QKObjectBase.h"

namespace {

DebugLinkState g_DebugLink;

constexpr size_t kDebugOutputLimit = 32766;

enum DebugCommand : uint32_t {
    DEBUG_CMD_STATUS = 1,
    DEBUG_CMD_GAME_INFO = 2,
    DEBUG_CMD_PAUSE = 3,
    DEBUG_CMD_INSTANCES = 7,
    DEBUG_CMD_RESUME = 4,
    DEBUG_CMD_STEP = 6,
    DEBUG_CMD_STRUCTS = 8,
    DEBUG_CMD_STATE = 11,
    DEBUG_CMD_BREAKPOINTS = 9,
    DEBUG_CMD_WATCHES = 10,
    DEBUG_CMD_ARRAYS = 12,
    DEBUG_CMD_STRUCTURES = 13,
    DEBUG_CMD_RESTART = 14,
    DEBUG_CMD_PICKED = 15,
    DEBUG_CMD_BUFFERS = 16,
    DEBUG_CMD_SET_STRUCTURE_VALUE = 17,
    DEBUG_CMD_TEXTURES = 18,
    DEBUG_CMD_BATCH = 19,
    DEBUG_CMD_QUIT = 20,
    DEBUG_CMD_DEBUG_FILE = 21,
};

bool DebugGameHasLayers() { return g_GameData.header.version2; }

// A live collected object at an address the debugger sent, found by comparing addresses with
// the collector's object table; the address itself is never followed.
QKObjectBase* DebugFindObject(uint64_t address) {
    if (address == 0) return nullptr;
    for (int32_t slot = 0; slot < g_GCTable.capacity; ++slot) {
        if ((g_GCTable.occupied[slot / 32] & (1u << (slot % 32))) == 0) continue;
        QKObjectBase* object = g_GCTable.slots[slot];
        if (reinterpret_cast<uintptr_t>(object) == address) return object;
    }
    return nullptr;
}

// The C heap in use and the heap's whole size, from mallinfo2.
void DebugWriteMemoryUse(DebugPacketWriter& writer) {
    const struct mallinfo2 info = mallinfo2();
    const uint64_t used = info.uordblks + info.hblkhd;
    writer.WriteU32(static_cast<uint32_t>(used > 0xFFFFFFFFu ? 0xFFFFFFFFu : used));
    writer.WriteU64(static_cast<uint64_t>(info.arena + info.hblkhd));
}

void DebugWriteStatus(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const uint32_t token = reader.ReadU32();
    const int32_t flags = reader.ReadS32();
    DebugLinkState& link = g_DebugLink;
    writer.WriteU32(link.paused ? 1 : 0);
    writer.WriteU32(token);
    if (DebugGameHasLayers()) {
        writer.WriteU32(static_cast<uint32_t>(link.frameRates.size()));
        for (float sample : link.frameRates) writer.WriteF32(sample);
        writer.WriteS32(static_cast<int32_t>(DebugOverlay_FramesPerSecond()));
    } else {
        writer.WriteS32(link.frameRateCount > 0 ? static_cast<int32_t>(link.frameRateSum / link.frameRateCount) : 0);
    }
    link.frameRates.clear();
    link.frameRateSum = 0;
    link.frameRateCount = 0;
    DebugWriteMemoryUse(writer);
    if (DebugGameHasLayers()) {
        const int32_t count = Debug_MessageCount();
        writer.WriteU16(static_cast<uint16_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const DebugMessage* message = Debug_MessageAt(i);
            writer.WriteU16(static_cast<uint16_t>(message->kind));
            writer.WriteText(message->text);
        }
        Debug_ClearMessages();
    }
    writer.WriteText(link.outputText.c_str());
    link.outputText.clear();
    Profiler_SetEnabled((flags & 1) != 0);
    writer.WriteS32(0);  // no profile frames to send
}

// The members of an object and of its prototype chain: name and value of each set member.
void DebugWriteStructMembers(DebugPacketWriter& writer, QKObjectBase* object) {
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (int32_t depth = 0; object != nullptr && depth < 256; object = object->m_prototype, ++depth) {
        const char* className = object->m_className != nullptr ? object->m_className : "";
        if (object->m_vars == nullptr || std::strcmp(className, "[[Instance]]") == 0 ||
            std::strcmp(className, "[[Method]]") == 0) {
            continue;
        }
        const QKVariableMap* map = object->m_vars;
        for (int32_t i = 0; i < map->m_capacity; ++i) {
            const auto& element = map->m_elements[i];
            if (element.hash == 0 || element.value == nullptr || RValue_KindOf(element.value) == KIND_UNSET) continue;
            writer.WriteText(Variable_GetName(element.key));
            DebugBuffer_WriteRValue(element.value, writer);
            ++written;
        }
    }
    writer.PatchU32(count, written);
}

void DebugWriteStructs(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const uint32_t requested = reader.ReadU32();
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (uint32_t i = 0; i < requested; ++i) {
        const uint64_t address = reader.ReadU64();
        if (reader.Failed()) break;
        writer.WriteU64(address);
        QKObjectBase* object = DebugFindObject(address);
        if (object == nullptr || object->m_kind == OBJECT_KIND_ARRAY) {
            writer.WriteU32(0);
        } else {
            writer.WriteU32(1);
            DebugWriteStructMembers(writer, object);
        }
        ++written;
    }
    writer.PatchU32(count, written);
}

void DebugWriteArrays(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const uint32_t requested = reader.ReadU32();
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (uint32_t i = 0; i < requested; ++i) {
        const uint64_t address = reader.ReadU64();
        reader.ReadS32();  // not used
        if (reader.Failed()) break;
        writer.WriteU64(address);
        QKObjectBase* object = DebugFindObject(address);
        auto* array = object != nullptr && object->m_kind == OBJECT_KIND_ARRAY
                          ? static_cast<RefDynamicArrayOfRValue*>(object)
                          : nullptr;
        const int32_t n = array != nullptr ? array->length : 0;
        writer.WriteU32(static_cast<uint32_t>(n));
        writer.WriteU32(0);
        writer.WriteU32(static_cast<uint32_t>(n));
        for (int32_t k = 0; k < n; ++k) DebugBuffer_WriteRValue(&array->items[k], writer);
        ++written;
    }
    writer.PatchU32(count, written);
}

void DebugWriteStructures(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const uint32_t requested = reader.ReadU32();
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (uint32_t i = 0; i < requested; ++i) {
        const int32_t kind = reader.ReadS32();
        const int32_t handle = reader.ReadS32();
        const int32_t start = reader.ReadS32();
        if (reader.Failed()) break;
        writer.WriteU32(static_cast<uint32_t>(kind));
        writer.WriteU32(static_cast<uint32_t>(handle));
        writer.WriteU32(static_cast<uint32_t>(start < 0 ? 0 : start));
        Debug_WriteStructureContents(writer, kind, handle, start);
        ++written;
    }
    writer.PatchU32(count, written);
}

void DebugSetStructureValue(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const int32_t kind = reader.ReadS32();
    const int32_t handle = reader.ReadS32();
    const int32_t position = reader.ReadS32();
    const int32_t second = reader.ReadS32();
    const uint32_t valueKind = reader.ReadU32();
    RValue value;
    if (valueKind == 1) {
        const std::string text = reader.ReadString();
        RValue_InitString(&value, text.c_str());
    } else {
        RValue_SetReal(&value, reader.ReadF64());
    }
    const bool stored = !reader.Failed() && Debug_SetStructureValue(kind, handle, position, second, &value);
    RValue_Free(&value);
    writer.WriteU32(stored ? 1 : 0);
}

// u32 count, then per watch its id and its value ("Unable to evaluate" when it failed).
void DebugWriteWatches(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const uint32_t requested = reader.ReadU32();
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (uint32_t i = 0; i < requested; ++i) {
        const uint32_t id = reader.ReadU32();
        if (reader.Failed()) break;
        RValue value;
        RValue_InitUndefined(&value);
        Debug_EvaluateCodeBlock(reader, true, &value);
        writer.WriteU32(id);
        DebugBuffer_WriteRValue(&value, writer);
        RValue_Free(&value);
        ++written;
        if (reader.Failed()) break;  // the rest of a malformed packet is not read
    }
    writer.PatchU32(count, written);
}

// Per buffer: its size, type, alignment and position, then one kilobyte page of its bytes (the
// last kilobyte when the page lies past the end); 0xFFFFFFFF for no buffer.
void DebugWriteBuffers(DebugPacketReader& reader, DebugPacketWriter& writer) {
    constexpr int64_t kPage = 1024;
    const int32_t requested = reader.ReadS32();
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (int32_t i = 0; i < requested; ++i) {
        const int32_t index = reader.ReadS32();
        const uint32_t page = reader.ReadU32();
        if (reader.Failed()) break;
        writer.WriteU32(static_cast<uint32_t>(index));
        ++written;
        const IBuffer* buffer = Buffer_Get(index);
        if (buffer == nullptr) {
            writer.WriteU32(0xFFFFFFFFu);
            continue;
        }
        const int64_t size = buffer->Size();
        int64_t offset = int64_t{page} * kPage;
        if (offset >= size) offset = size > 0 ? (size - 1) / kPage * kPage : 0;
        const int64_t length = size - offset < kPage ? size - offset : kPage;
        writer.WriteU32(static_cast<uint32_t>(size));
        writer.WriteU32(static_cast<uint32_t>(buffer->m_type));
        writer.WriteU32(static_cast<uint32_t>(buffer->m_alignment));
        writer.WriteU32(static_cast<uint32_t>(buffer->m_position));
        writer.WriteU32(static_cast<uint32_t>(offset));
        writer.WriteU32(static_cast<uint32_t>(length));
        if (length > 0) writer.WriteBytes(buffer->m_data + offset, static_cast<size_t>(length));
    }
    writer.PatchU32(count, written);
}

// Per requested id: the id, then 1 and the instance's record, or 0 when no instance has it.
void DebugWriteInstances(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const uint32_t requested = reader.ReadU32();
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (uint32_t i = 0; i < requested; ++i) {
        const uint32_t id = reader.ReadU32();
        if (reader.Failed()) break;
        writer.WriteU32(id);
        CInstance* instance = Instance_FindByID(static_cast<int32_t>(id));
        writer.WriteU32(instance != nullptr ? 1 : 0);
        if (instance != nullptr) Debug_WriteInstance(writer, instance);
        ++written;
    }
    writer.PatchU32(count, written);
}

// u32 paused; paused: the memory figures and the full state; running: the short state.
void DebugWriteStateReply(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const int32_t flags = reader.ReadS32();
    writer.WriteU32(g_DebugLink.paused ? 1 : 0);
    if (g_DebugLink.paused) {
        DebugWriteMemoryUse(writer);
        Debug_WriteState(writer, flags);
    } else {
        Debug_WriteStateShort(writer, flags);
    }
}

// The data of a read command; false for a command that has none.
bool DebugReadCommand(uint32_t command, DebugPacketReader& reader, DebugPacketWriter& writer) {
    switch (command) {
        case DEBUG_CMD_STATUS: DebugWriteStatus(reader, writer); return true;
        case DEBUG_CMD_STRUCTS: DebugWriteStructs(reader, writer); return true;
        case DEBUG_CMD_INSTANCES: DebugWriteInstances(reader, writer); return true;
        case DEBUG_CMD_STATE: DebugWriteStateReply(reader, writer); return true;
        case DEBUG_CMD_WATCHES: DebugWriteWatches(reader, writer); return true;
        case DEBUG_CMD_ARRAYS: DebugWriteArrays(reader, writer); return true;
        case DEBUG_CMD_STRUCTURES: DebugWriteStructures(reader, writer); return true;
        case DEBUG_CMD_PICKED: writer.WriteU32(static_cast<uint32_t>(g_DebugLink.pickedInstance)); return true;
        case DEBUG_CMD_SET_STRUCTURE_VALUE: DebugSetStructureValue(reader, writer); return true;
        case DEBUG_CMD_BUFFERS: DebugWriteBuffers(reader, writer); return true;
        case DEBUG_CMD_TEXTURES: Debug_WriteTextures(reader, writer); return true;
        default:
            Console_Debug().Output("Debug_ReadCommand: unknown command %d\n", static_cast<int32_t>(command));
            return false;
    }
}

void DebugClearStep() {
    VMDebuggerState& debugger = VM_Debugger();
    debugger.stepLine = -1;
    debugger.stepSource = nullptr;
}

void DebugResume() {
    Profiler_SetPaused(false);
    g_DebugLink.paused = false;
    DebugClearStep();
}

// The running code's line, source text and call depth become the step's starting point.
void DebugStep(uint32_t kind) {
    VMDebuggerState& debugger = VM_Debugger();
    const VMContext* context = VM_CurrentContext();
    const char* source = nullptr;
    debugger.stepLine = context != nullptr ? VM_SourceLineAt(context, context->currentOffset, &source) : -1;
    debugger.stepSource = source;
    debugger.stepDepth = context != nullptr ? VM_CallDepth() : 0;
    debugger.stepMode = kind <= 2 ? static_cast<int32_t>(kind) : -1;
    g_DebugLink.paused = false;
}

// u32 count, then per breakpoint: u64 address, u32 set flag and, in games with layers, the
// condition's size and bytes. Addresses are only compared with instruction starts of live code.
void DebugSetBreakpoints(DebugPacketReader& reader) {
    const bool applied = VM_BreakpointsApplied();
    VM_RemoveBreakpoints();
    const uint32_t count = reader.ReadU32();
    for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
        const uint64_t address = reader.ReadU64();
        const uint32_t set = reader.ReadU32();
        std::vector<uint8_t> condition;
        if (DebugGameHasLayers() && !DebugPacket_ReadBytes(reader, &condition)) break;
        if (reader.Failed()) break;
        auto* at = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
        if (set != 0) {
            if (!condition.empty()) VM_SetConditionRunner(Debug_RunCondition);
            VM_AddBreakpoint(at, condition.empty() ? nullptr : condition.data(), static_cast<int32_t>(condition.size()));
        } else {
            VM_RemoveBreakpoint(at);
        }
    }
    if (applied) VM_ApplyBreakpoints();
}

void DebugBeginReply(DebugPacketWriter& writer, uint32_t command) {
    writer.WriteU32(kDebugPacketTag);
    writer.WriteU32(0);  // the size, written last
    writer.WriteU32(command);
}

void DebugEndReply(DebugPacketWriter& writer, std::vector<uint8_t>* reply) {
    writer.PatchU32(4, static_cast<uint32_t>(writer.Size()));
    reply->swap(writer.Bytes());
}

}  // namespace

DebugLinkState& Debug_Link() { return g_DebugLink; }

void Debug_ResetLink() {
    g_DebugLink = DebugLinkState{};
    VMDebuggerState& debugger = VM_Debugger();
    debugger.stepMode = -1;
    debugger.breakRequested = false;
    DebugClearStep();
}

void Debug_AppendOutput(const char* text) {
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    if (g_DebugLink.outputText.size() + length > kDebugOutputLimit) return;
    g_DebugLink.outputText.append(text, length);
}

bool ProcessDebugPacket(const uint8_t* data, size_t size, std::vector<uint8_t>* reply) {
    reply->clear();
    DebugPacketReader reader(data, size);
    const uint32_t tag = reader.ReadU32();
    const uint32_t header = reader.ReadU32();
    reader.ReadU32();  // the packet's size, already checked by whoever split the stream
    const uint32_t command = reader.ReadU32();
    if (reader.Failed() || tag != kDebugPacketTag || header != kDebugPacketHeaderWord) return false;
    DebugPacketWriter writer;
    DebugLinkState& link = g_DebugLink;
    switch (command) {
        case DEBUG_CMD_STATUS:
        case DEBUG_CMD_STRUCTS:
        case DEBUG_CMD_INSTANCES:
        case DEBUG_CMD_STATE:
        case DEBUG_CMD_WATCHES:
        case DEBUG_CMD_ARRAYS:
        case DEBUG_CMD_STRUCTURES:
        case DEBUG_CMD_PICKED:
        case DEBUG_CMD_BUFFERS:
        case DEBUG_CMD_TEXTURES:
        case DEBUG_CMD_SET_STRUCTURE_VALUE:
            DebugBeginReply(writer, command);
            DebugReadCommand(command, reader, writer);
            break;
        case DEBUG_CMD_BATCH: {
            DebugBeginReply(writer, command);
            const int32_t count = reader.ReadS32();
            // The command numbers come first; each one's arguments follow them in turn.
            std::vector<uint32_t> commands;
            for (int32_t i = 0; i < count && !reader.Failed(); ++i) {
                const uint32_t each = reader.ReadU32();
                if (!reader.Failed()) commands.push_back(each);
            }
            writer.WriteS32(static_cast<int32_t>(commands.size()));
            for (uint32_t each : commands) {
                writer.WriteU32(each);
                DebugReadCommand(each, reader, writer);
            }
            break;
        }
        case DEBUG_CMD_GAME_INFO:
            DebugBeginReply(writer, command);
            Debug_WriteGameInfo(writer);
            break;
        case DEBUG_CMD_PAUSE:
            Profiler_SetPaused(true);
            link.paused = true;
            DebugClearStep();
            return true;
        case DEBUG_CMD_RESUME:
            DebugResume();
            return true;
        case DEBUG_CMD_STEP:
            DebugStep(reader.ReadU32());
            return true;
        case DEBUG_CMD_BREAKPOINTS:
            DebugSetBreakpoints(reader);
            return true;
        case DEBUG_CMD_RESTART:
            VM_RemoveBreakpoints();
            link.restartPending = true;
            Run_SetPendingRoom(-200);
            if (Debug_GameQueuesMessages()) Debug_QueueMessage(2, "%s", "Game restarted");
            if (link.paused) DebugResume();
            return true;
        case DEBUG_CMD_DEBUG_FILE: {
            DebugBeginReply(writer, command);
            uint32_t size = 0;
            const uint8_t* bytes = Debug_GetFileBytes(&size);
            if (bytes != nullptr) {
                writer.WriteBytes(bytes, size);
            } else {
                writer.WriteU32(0);
            }
            Console_Debug().Output("Debug_SendQKDebug: packet size %d\n", static_cast<int32_t>(writer.Size()));
            break;
        }
        case DEBUG_CMD_QUIT:
            Console_Message().Output("%s", "Got Debugger quit command\n");
            link.quitRequested = true;
            return true;
        default:
            Console_Message().Output("ProcessDebugPacket called with unknown command %d\n", static_cast<int32_t>(command));
            return false;
    }
    DebugEndReply(writer, reply);
    return true;
}
