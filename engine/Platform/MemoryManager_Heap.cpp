#include "Platform/MemoryManager_Heap.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kGuardWordA = 0xDEADC0DE;
constexpr uint32_t kGuardWordB = 0xBAADB00B;
constexpr uint32_t kAlignedMarker = 0x1234ABCD;
constexpr uint32_t kAlignedOffsetFlag = 0x80000000u;

constexpr int kGuardAOffset = -24;
constexpr int kGuardBOffset = -20;
constexpr int kSizeOffset = -28;
constexpr int kMarkerOffset = -8;
constexpr int kAlignedOffsetOffset = -4;

// Reads the 32-bit word at block + offset. Release and IsManaged also look in front of
// pointers the allocator never handed out (texts inside a loaded file, blocks of other
// libraries): byte loads keep that free of alignment faults, and the sanitizer is told that
// peeking into a neighbouring allocation's redzone here is intended.
__attribute__((no_sanitize("address"))) uint32_t ReadWord(const void* block, int offset) {
    const unsigned char* bytes = static_cast<const unsigned char*>(block) + offset;
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

void WriteWord(void* block, int offset, uint32_t value) {
    std::memcpy(static_cast<unsigned char*>(block) + offset, &value, sizeof value);
}

}  // namespace

void* MemoryManager_AllocTaggedBlock(uint32_t size) {
    if (uint64_t(size) + kTaggedHeaderBytes >= 0xFFFFFFFFull) return nullptr;
    auto* start = static_cast<unsigned char*>(std::malloc(size_t(size) + kTaggedHeaderBytes));
    if (!start) return nullptr;
    unsigned char* block = start + kTaggedHeaderBytes;
    WriteWord(block, -32, 0);
    WriteWord(block, kSizeOffset, size);
    WriteWord(block, kGuardAOffset, kGuardWordA);
    WriteWord(block, kGuardBOffset, kGuardWordB);
    return block;
}

void MemoryManager_FreeTaggedBlock(void* block) {
    std::free(static_cast<unsigned char*>(block) - kTaggedHeaderBytes);
}

bool MemoryManager_IsTaggedBlock(const void* block) {
    return ReadWord(block, kGuardAOffset) == kGuardWordA &&
           ReadWord(block, kGuardBOffset) == kGuardWordB;
}

uint32_t MemoryManager_TaggedBlockSize(const void* block) {
    return ReadWord(block, kSizeOffset);
}

void MemoryManager_MarkAlignedBlock(void* start, void* aligned) {
    auto distance =
        uint32_t(static_cast<unsigned char*>(aligned) - static_cast<unsigned char*>(start));
    // The bytes in front of the aligned pointer are left-over heap contents or unused header
    // words; clear where release looks for guard words so stale ones are never mistaken for a
    // tagged header at this address. The start is at least 8-byte aligned, so a marked pointer
    // lies at least 8 bytes past it: the cleared bytes stay clear of header words 0 to 3.
    std::memset(static_cast<unsigned char*>(aligned) + kGuardAOffset, 0, 8);
    WriteWord(aligned, kMarkerOffset, kAlignedMarker);
    WriteWord(aligned, kAlignedOffsetOffset, distance | kAlignedOffsetFlag);
}

void* MemoryManager_FindAlignedBlockStart(const void* block) {
    uint32_t offsetWord = ReadWord(block, kAlignedOffsetOffset);
    if (!(offsetWord & kAlignedOffsetFlag)) return nullptr;
    if (ReadWord(block, kMarkerOffset) != kAlignedMarker) return nullptr;
    const unsigned char* start =
        static_cast<const unsigned char*>(block) - (offsetWord & ~kAlignedOffsetFlag);
    if (!MemoryManager_IsTaggedBlock(start)) return nullptr;
    return const_cast<unsigned char*>(start);
}
