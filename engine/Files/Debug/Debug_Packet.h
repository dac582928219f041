// The debugger's packets: a bounded reader of what the debugger sent, a writer of replies with
// back-patched counts, the encoding of one value, and the writers and setters of data-structure
// contents.
//
// Everything a packet says about sizes (counts, lengths, byte blocks) is checked against the
// bytes that arrived: a read past the end fails the reader and gives zeros, never a read
// outside the packet. Addresses in packets are compared with live objects, never followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/Code_Value.h"

// The words of a packet, little-endian.
class DebugPacketReader {
public:
    DebugPacketReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint32_t ReadU32();
    int32_t ReadS32() { return static_cast<int32_t>(ReadU32()); }
    uint64_t ReadU64();
    double ReadF64();
    // A u32 length counting the terminating NUL, then the text and its NUL.
    std::string ReadString();
    // n bytes, or false (and nothing taken) when fewer are left.
    bool ReadBlock(size_t n, const uint8_t** block);
    bool Failed() const { return m_failed; }
    size_t Remaining() const { return m_size - m_position; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_failed = false;
};

// "DebugPacket_ReadBytes": u32 n, then n bytes into a new block; false when the packet holds
// fewer.
bool DebugPacket_ReadBytes(DebugPacketReader& reader, std::vector<uint8_t>* out);

class DebugPacketWriter {
public:
    void WriteU16(uint16_t value) { Append(&value, 2); }
    void WriteU32(uint32_t value) { Append(&value, 4); }
    void WriteS32(int32_t value) { Append(&value, 4); }
    void WriteU64(uint64_t value) { Append(&value, 8); }
    void WriteF32(float value) { Append(&value, 4); }
    void WriteF64(double value) { Append(&value, 8); }
    void WriteBytes(const void* bytes, size_t n) { Append(bytes, n); }
    // A u32 length counting the NUL, then the text and its NUL; null as "<null>".
    void WriteText(const char* text);
    // A count written later: the position of a u32 0 now, patched by PatchU32.
    size_t BeginCount();
    void PatchU32(size_t position, uint32_t value);
    size_t Size() const { return m_bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    void Append(const void* bytes, size_t n);
    std::vector<uint8_t> m_bytes;
};

// One value: its kind word, then by kind the payload.
void DebugBuffer_WriteRValue(const RValue* value, DebugPacketWriter& writer);
// u32 total, u32 the page count (returned): min(total - start, 50) for start >= 0; for a
// negative start all when total <= 50, else none.
int32_t DebugBuffer_WritePage(DebugPacketWriter& writer, int32_t total, int32_t* start);

// Data-structure kinds of requests.
enum DebugStructureKind : int32_t {
    DEBUG_DS_LIST = 0,
    DEBUG_DS_MAP = 1,
    DEBUG_DS_STACK = 2,
    DEBUG_DS_QUEUE = 3,
    DEBUG_DS_PRIORITY = 4,
    DEBUG_DS_GRID = 5,
};

// The contents of a structure from start (u32 0xFFFFFFFF when the index names none).
void Debug_WriteStructureContents(DebugPacketWriter& writer, int32_t kind, int32_t index, int32_t start);
// Replaces one element; false when the structure or position does not exist.
bool Debug_SetStructureValue(int32_t kind, int32_t index, int32_t position, int32_t second, const RValue* value);
// u32 the number of lists, stacks, maps, queues, priority queues and grids.
void Debug_WriteDsCounts(DebugPacketWriter& writer);
