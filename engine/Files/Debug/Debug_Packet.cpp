#include "Files/Debug/Debug_Packet.h"

#include <cstring>

#include "Files/Code/Code_String.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_DataStructures_Sequences.h"
#include "Files/Support/Support_Console.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int32_t kDebugPageSize = 50;
constexpr int64_t kDebugWholeGridCells = 400;
constexpr uint32_t kDebugNoStructure = 0xFFFFFFFFu;

}  // namespace

// ---- Reader ----------------------------------------------------------------------------------

bool DebugPacketReader::ReadBlock(size_t n, const uint8_t** block) {
    if (m_failed || n > m_size - m_position) {
        m_failed = true;
        *block = nullptr;
        return false;
    }
    *block = m_data + m_position;
    m_position += n;
    return true;
}

uint32_t DebugPacketReader::ReadU32() {
    const uint8_t* at = nullptr;
    if (!ReadBlock(4, &at)) return 0;
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

uint64_t DebugPacketReader::ReadU64() {
    const uint8_t* at = nullptr;
    if (!ReadBlock(8, &at)) return 0;
    uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}

double DebugPacketReader::ReadF64() {
    const uint8_t* at = nullptr;
    if (!ReadBlock(8, &at)) return 0;
    double value;
    std::memcpy(&value, at, 8);
    return value;
}

std::string DebugPacketReader::ReadString() {
    const uint32_t length = ReadU32();
    const uint8_t* text = nullptr;
    if (length == 0 || !ReadBlock(length, &text)) return std::string();
    // The text ends at its NUL or at the length, whichever comes first.
    const auto* end = static_cast<const uint8_t*>(std::memchr(text, 0, length));
    return std::string(reinterpret_cast<const char*>(text), end != nullptr ? size_t(end - text) : length);
}

bool DebugPacket_ReadBytes(DebugPacketReader& reader, std::vector<uint8_t>* out) {
    const uint32_t n = reader.ReadU32();
    const uint8_t* block = nullptr;
    if (reader.Failed() || !reader.ReadBlock(n, &block)) return false;
    out->assign(block, block + n);
    return true;
}

// ---- Writer ----------------------------------------------------------------------------------

void DebugPacketWriter::Append(const void* bytes, size_t n) {
    const auto* from = static_cast<const uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), from, from + n);
}

void DebugPacketWriter::WriteText(const char* text) {
    if (text == nullptr) text = "<null>";
    const size_t length = std::strlen(text) + 1;
    WriteU32(static_cast<uint32_t>(length));
    Append(text, length);
}

size_t DebugPacketWriter::BeginCount() {
    const size_t position = m_bytes.size();
    WriteU32(0);
    return position;
}

void DebugPacketWriter::PatchU32(size_t position, uint32_t value) {
    if (position + 4 <= m_bytes.size()) std::memcpy(&m_bytes[position], &value, 4);
}

void DebugBuffer_WriteRValue(const RValue* value, DebugPacketWriter& writer) {
    writer.WriteU32(value->kind);
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: writer.WriteF64(value->real); break;
        case KIND_STRING: writer.WriteText(RValue_GetCString(value)); break;
        case KIND_ARRAY:
        case KIND_PTR: writer.WriteU64(reinterpret_cast<uintptr_t>(value->ptr)); break;
        case KIND_OBJECT:
            writer.WriteU64(reinterpret_cast<uintptr_t>(value->object));
            writer.WriteS32(value->object != nullptr ? value->object->m_kind : 0);
            break;
        case KIND_INT32: writer.WriteS32(value->i32); break;
        case KIND_INT64: writer.WriteU64(static_cast<uint64_t>(value->i64)); break;
        default: break;
    }
}

int32_t DebugBuffer_WritePage(DebugPacketWriter& writer, int32_t total, int32_t* start) {
    writer.WriteU32(static_cast<uint32_t>(total));
    int32_t count = 0;
    if (*start >= 0) {
        count = total - *start < kDebugPageSize ? total - *start : kDebugPageSize;
        if (count < 0) count = 0;
    } else {
        *start = 0;
        count = total <= kDebugPageSize ? total : 0;
    }
    writer.WriteU32(static_cast<uint32_t>(count));
    return count;
}

// ---- Contents --------------------------------------------------------------------------------

namespace {

void DebugWriteList(DebugPacketWriter& writer, CDS_List* list, int32_t start) {
    const int32_t count = DebugBuffer_WritePage(writer, list->Size(), &start);
    for (int32_t i = 0; i < count; ++i) DebugBuffer_WriteRValue(list->Get(start + i), writer);
}

void DebugWriteMap(DebugPacketWriter& writer, CDS_Map* map, int32_t start) {
    const int32_t size = map->Size();
    const int32_t count = DebugBuffer_WritePage(writer, size, &start);
    int32_t skipped = 0;
    int32_t written = 0;
    map->ForEach([&](const DS_MapEntry& entry) {
        if (skipped++ < start || written >= count) return;
        DebugBuffer_WriteRValue(&entry.key, writer);
        DebugBuffer_WriteRValue(&entry.value, writer);
        ++written;
    });
    for (; written < count; ++written) {
        Console_Debug().Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", size, start, count);
    }
}

void DebugWriteStack(DebugPacketWriter& writer, CDS_Stack* stack, int32_t start) {
    const int32_t count = DebugBuffer_WritePage(writer, stack->Size(), &start);
    for (int32_t i = 0; i < count; ++i) DebugBuffer_WriteRValue(&stack->m_items[stack->m_count - 1 - start - i], writer);
}

void DebugWriteQueue(DebugPacketWriter& writer, CDS_Queue* queue, int32_t start) {
    const int32_t count = DebugBuffer_WritePage(writer, queue->Size(), &start);
    for (int32_t i = 0; i < count; ++i) DebugBuffer_WriteRValue(&queue->m_items[queue->m_head + start + i], writer);
}

void DebugWritePriority(DebugPacketWriter& writer, CDS_Priority* priority, int32_t start) {
    const int32_t count = DebugBuffer_WritePage(writer, priority->Size(), &start);
    for (int32_t i = 0; i < count; ++i) {
        DebugBuffer_WriteRValue(&priority->m_values[start + i], writer);
        const RValue* order = &priority->m_priorities[start + i];
        writer.WriteF64(RValue_KindOf(order) == KIND_NUMBER || RValue_KindOf(order) == KIND_BOOL ? order->real : 0.0);
    }
}

// Whole columns: the column start, or every column of a grid of at most 400 cells.
void DebugWriteGrid(DebugPacketWriter& writer, CDS_Grid* grid, int32_t start) {
    writer.WriteU32(static_cast<uint32_t>(grid->m_width));
    writer.WriteU32(static_cast<uint32_t>(grid->m_height));
    int32_t first = 0;
    int32_t columns = 0;
    if (start >= 0) {
        first = start;
        columns = start < grid->m_width ? 1 : 0;
    } else if (static_cast<int64_t>(grid->m_width) * grid->m_height <= kDebugWholeGridCells) {
        columns = grid->m_width;
    }
    writer.WriteU32(static_cast<uint32_t>(columns));
    for (int32_t x = first; x < first + columns; ++x) {
        for (int32_t y = 0; y < grid->m_height; ++y) DebugBuffer_WriteRValue(grid->Cell(x, y), writer);
    }
}

// The old value goes, then the new one is copied in with the structure's proxy as the
// collector's context.
void DebugStoreValue(RValue* slot, DS_GCProxy* proxy, const RValue* value) {
    DSStoreContext context(proxy);
    DS_StoreValue(slot, value);
}

}  // namespace

void Debug_WriteStructureContents(DebugPacketWriter& writer, int32_t kind, int32_t index, int32_t start) {
    switch (kind) {
        case DEBUG_DS_LIST:
            if (CDS_List* list = g_DSLists.Get(index)) return DebugWriteList(writer, list, start);
            break;
        case DEBUG_DS_MAP: {
            DsMutexHold hold;
            if (CDS_Map* map = g_DSMaps.Get(index)) return DebugWriteMap(writer, map, start);
            break;
        }
        case DEBUG_DS_STACK:
            if (CDS_Stack* stack = g_DSStacks.Get(index)) return DebugWriteStack(writer, stack, start);
            break;
        case DEBUG_DS_QUEUE:
            if (CDS_Queue* queue = g_DSQueues.Get(index)) return DebugWriteQueue(writer, queue, start);
            break;
        case DEBUG_DS_PRIORITY:
            if (CDS_Priority* priority = g_DSPriorities.Get(index)) return DebugWritePriority(writer, priority, start);
            break;
        case DEBUG_DS_GRID:
            if (CDS_Grid* grid = g_DSGrids.Get(index)) return DebugWriteGrid(writer, grid, start);
            break;
        default: break;
    }
    writer.WriteU32(kDebugNoStructure);
}

bool Debug_SetStructureValue(int32_t kind, int32_t index, int32_t position, int32_t second, const RValue* value) {
    switch (kind) {
        case DEBUG_DS_LIST: {
            CDS_List* list = g_DSLists.Get(index);
            if (list == nullptr || position < 0 || position >= list->Size()) return false;
            DebugStoreValue(list->Get(position), list->m_proxy, value);
            return true;
        }
        case DEBUG_DS_MAP: {
            DsMutexHold hold;
            CDS_Map* map = g_DSMaps.Get(index);
            if (map == nullptr || position < 0 || position >= map->Size()) return false;
            int32_t n = 0;
            bool stored = false;
            map->ForEach([&](const DS_MapEntry& entry) {
                if (n++ != position) return;
                DebugStoreValue(const_cast<RValue*>(&entry.value), map->m_proxy, value);
                stored = true;
            });
            return stored;
        }
        case DEBUG_DS_STACK: {
            CDS_Stack* stack = g_DSStacks.Get(index);
            if (stack == nullptr || position < 0 || position >= stack->Size()) return false;
            DebugStoreValue(&stack->m_items[stack->m_count - 1 - position], stack->m_proxy, value);
            return true;
        }
        case DEBUG_DS_QUEUE: {
            CDS_Queue* queue = g_DSQueues.Get(index);
            if (queue == nullptr || position < 0 || position >= queue->Size()) return false;
            DebugStoreValue(&queue->m_items[queue->m_head + position], queue->m_proxy, value);
            return true;
        }
        case DEBUG_DS_PRIORITY: {
            CDS_Priority* priority = g_DSPriorities.Get(index);
            if (priority == nullptr || position < 0 || position >= priority->Size()) return false;
            DebugStoreValue(&priority->m_values[position], priority->m_proxy, value);
            return true;
        }
        case DEBUG_DS_GRID: {
            CDS_Grid* grid = g_DSGrids.Get(index);
            if (grid == nullptr || !grid->InGrid(position, second)) return false;
            grid->SetCell(position, second, value);
            return true;
        }
        default: return false;
    }
}

void Debug_WriteDsCounts(DebugPacketWriter& writer) {
    writer.WriteU32(static_cast<uint32_t>(DS_CountLists()));
    writer.WriteU32(static_cast<uint32_t>(DS_CountStacks()));
    writer.WriteU32(static_cast<uint32_t>(DS_CountMaps()));
    writer.WriteU32(static_cast<uint32_t>(DS_CountQueues()));
    writer.WriteU32(static_cast<uint32_t>(DS_CountPriorities()));
    writer.WriteU32(static_cast<uint32_t>(DS_CountGrids()));
}
