// Preparation of a code buffer for the interpreter: the handler of every instruction and the
// instruction number of every code word, computed once per code address and shared by every
// buffer over that address (entries that share a body share one pair of arrays).
//
// The code comes from the data file, so preparation is also where it is checked: every
// instruction and its operand lie inside the code, and every branch and with target is an
// instruction start or the end of the code.
#include <unordered_map>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/VM_Break.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Code/VM_FastPaths.h"

namespace {

struct PreparedArrays {
    void** handlers;
    int32_t* wordIndex;
    uint8_t* fastKinds;
    int32_t size;
    int32_t users;
};

std::unordered_map<const uint8_t*, PreparedArrays>& PreparedCache() {
    static std::unordered_map<const uint8_t*, PreparedArrays> cache;
    return cache;
}

// The word as the code has it: under a break word written by a breakpoint, the word it replaced
// (preparing while breakpoints are applied must not take the break word's size).
uint32_t PrepareReadWord(const uint8_t* code, int32_t offset) {
    if (VM_BreakpointsApplied()) {
        if (const VMBreakpoint* entry = VM_FindBreakpoint(code + offset)) return entry->savedWord;
    }
    return static_cast<uint32_t>(code[offset]) | static_cast<uint32_t>(code[offset + 1]) << 8 |
           static_cast<uint32_t>(code[offset + 2]) << 16 | static_cast<uint32_t>(code[offset + 3]) << 24;
}

// b, bt, bf, pushenv and popenv carry a word offset in bits 0-22. The handler follows the low
// five bits of the opcode alone, so every opcode that reaches a branch handler is checked.
bool PrepareIsBranch(uint32_t word) {
    const uint32_t handler = (word >> 24) & 0x1F;
    return handler == 22 || handler == 23 || handler == 24 || handler == 26 || handler == 27;
}

int32_t PrepareBranchTarget(uint32_t word, int32_t offset) {
    const int32_t words = static_cast<int32_t>((word & 0x7FFFFFu) << 9) >> 9;
    return offset + words * 4;
}

bool PrepareCheckCode(const VMBuffer* buffer, int32_t* count, const char** failure) {
    if (buffer->size < 0 || buffer->size % 4 != 0 || (buffer->size > 0 && buffer->code == nullptr)) {
        *failure = "the code's size is not a whole number of words";
        return false;
    }
    *count = 0;
    for (int32_t offset = 0; offset < buffer->size; ++*count) {
        const uint32_t word = PrepareReadWord(buffer->code, offset);
        const int64_t next = static_cast<int64_t>(offset) + 4 + VM_OperandSize(word);
        if (next > buffer->size) {
            *failure = "an instruction's operand runs past the end of the code";
            return false;
        }
        offset = static_cast<int32_t>(next);
    }
    return true;
}

bool PrepareCheckTargets(const VMBuffer* buffer, const int32_t* wordIndex, const char** failure) {
    for (int32_t offset = 0; offset < buffer->size; offset += 4) {
        if (wordIndex[offset / 4] < 0) continue;
        const uint32_t word = PrepareReadWord(buffer->code, offset);
        if (!PrepareIsBranch(word)) continue;
        if (((word >> 24) & 0x1F) == 27 && ((word >> 16) & 0xFF) == 0xF0) continue;  // popenv exit form
        const int64_t target = PrepareBranchTarget(word, offset);
        if (target < 0 || target > buffer->size || (target < buffer->size && wordIndex[target / 4] < 0)) {
            *failure = "a branch leads outside the code or into an operand";
            return false;
        }
    }
    return true;
}

// A comparison of reals followed by a bt or bf without an operand becomes the fused form.
void PrepareFuseCompareAndBranch(const VMBuffer* buffer, uint8_t* fastKinds) {
    for (int32_t offset = 0; offset < buffer->size;) {
        const uint8_t form = fastKinds[offset / 4];
        const int32_t next = offset + 4 + VM_FastFormOperandBytes(form);
        const VMFastKind kind = VM_FastFormKind(form);
        if (kind >= VM_FAST_SET_REALS && kind <= VM_FAST_SET_REALS_LAST && next < buffer->size) {
            const uint8_t following = fastKinds[next / 4];
            if (VM_FastFormKind(following) == VM_FAST_BRANCH_CONDITION && VM_FastFormOperandBytes(following) == 0) {
                const auto fused = static_cast<VMFastKind>(kind - VM_FAST_SET_REALS + VM_FAST_SET_BRANCH_REALS);
                fastKinds[offset / 4] = VM_FastForm(fused, static_cast<uint32_t>(VM_FastFormOperandBytes(form)));
            }
        }
        offset = next;
    }
}

}  // namespace

bool VMBuffer_Prepare(VMBuffer* buffer, const char** failure) {
    *failure = nullptr;
    if (buffer->handlers != nullptr) return true;
    auto& cache = PreparedCache();
    auto found = cache.find(buffer->code);
    const bool cacheable = buffer->code != nullptr;
    if (cacheable && found != cache.end() && found->second.size == buffer->size) {
        buffer->handlers = found->second.handlers;
        buffer->wordIndex = found->second.wordIndex;
        buffer->fastKinds = found->second.fastKinds;
        ++found->second.users;
        return true;
    }
    int32_t count = 0;
    if (!PrepareCheckCode(buffer, &count, failure)) return false;
    auto* handlers = new void*[static_cast<size_t>(count) + 1]();
    auto* wordIndex = new int32_t[static_cast<size_t>(buffer->size / 4) + 1]();
    auto* fastKinds = new uint8_t[static_cast<size_t>(buffer->size / 4) + 1]();
    for (int32_t i = 0; i < buffer->size / 4; ++i) wordIndex[i] = -1;
    int32_t number = 0;
    for (int32_t offset = 0; offset < buffer->size; ++number) {
        const uint32_t word = PrepareReadWord(buffer->code, offset);
        wordIndex[offset / 4] = number;
        const uint8_t* operand = buffer->code + offset + 4;
        const VMHandler handler = VM_HandlerFor(word, VM_OperandSize(word) != 0 ? operand : nullptr);
        handlers[number] = reinterpret_cast<void*>(handler);
        VMFastKind kind = VM_FastKindOf(handler);
        // The in-place forms read their operand without looking: one without runs its handler.
        if (VM_OperandSize(word) == 0 && (kind == VM_FAST_PUSH_LOCAL || kind == VM_FAST_POP_LOCAL || kind == VM_FAST_PUSH_DOUBLE)) {
            kind = VM_FAST_CALL;
        }
        if (kind == VM_FAST_ARITH_REALS || kind == VM_FAST_SET_REALS) kind = static_cast<VMFastKind>(kind + VM_FastRealsOffset(word));
        fastKinds[offset / 4] = VM_FastForm(kind, VM_OperandSize(word));
        offset += 4 + static_cast<int32_t>(VM_OperandSize(word));
    }
    PrepareFuseCompareAndBranch(buffer, fastKinds);
    if (!PrepareCheckTargets(buffer, wordIndex, failure)) {
        delete[] handlers;
        delete[] wordIndex;
        delete[] fastKinds;
        return false;
    }
    buffer->handlers = handlers;
    buffer->wordIndex = wordIndex;
    buffer->fastKinds = fastKinds;
    if (cacheable && found == cache.end()) cache[buffer->code] = {handlers, wordIndex, fastKinds, buffer->size, 1};
    else if (!cacheable || found != cache.end()) buffer->ownsUnshared = true;
    return true;
}

void VMBuffer_ReleasePrepared(VMBuffer* buffer) {
    if (buffer->handlers == nullptr) return;
    if (buffer->ownsUnshared) {
        delete[] buffer->handlers;
        delete[] buffer->wordIndex;
        delete[] buffer->fastKinds;
    } else {
        auto& cache = PreparedCache();
        auto found = cache.find(buffer->code);
        if (found != cache.end() && found->second.handlers == buffer->handlers && --found->second.users == 0) {
            delete[] found->second.handlers;
            delete[] found->second.wordIndex;
            delete[] found->second.fastKinds;
            cache.erase(found);
        }
    }
    buffer->handlers = nullptr;
    buffer->wordIndex = nullptr;
    buffer->fastKinds = nullptr;
    buffer->ownsUnshared = false;
}
