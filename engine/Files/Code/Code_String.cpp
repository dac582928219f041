// String records and string values, text buffers, the scratch area and string repetition.
#include "Files/Code/Code_String.h"

#include <cstring>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Platform/MemoryManager.h"

namespace {

// Largest block a text buffer or the scratch area may grow to: sizes are 32-bit.
constexpr int64_t TEXT_BLOCK_MAX = INT32_MAX;

void RaiseTextTooLarge(int64_t bytes) {
    Code_Error("Memory allocation failed: Attempting to allocate %llu bytes\n",
               static_cast<unsigned long long>(bytes));
}

RefString* RefString_Adopt(char* text, int32_t length) {
    auto* record = static_cast<RefString*>(QK_ALLOC(sizeof(RefString)));
    record->text = text;
    record->refCount = 1;
    record->length = length;
    return record;
}

}  // namespace

RefString* RefString_New(const char* text) {
    if (text == nullptr) return RefString_Adopt(nullptr, 0);
    const size_t length = std::strlen(text);
    return RefString_Adopt(QKStrDup(text), static_cast<int32_t>(length));
}

void RefString_Release(RefString* record) {
    MemoryManager_Lock();
    const bool last = --record->refCount == 0;
    MemoryManager_Unlock();
    if (last) {
        QK_FREE(record->text);
        QK_FREE(record);
    }
}

void RValue_SetString(RValue* value, const char* text) {
    // The new record is made first: text may point into the string the value holds now.
    RefString* record = RefString_New(text);
    if (RValue_IsCountedKind(value->kind)) RValue_Free(value);
    value->str = record;
    value->flags = 0;
    value->kind = KIND_STRING;
}

void RValue_InitString(RValue* value, const char* text) {
    value->str = RefString_New(text);
    value->kind = KIND_STRING;
}

void RValue_SetStringFromRef(RValue* value, const RefString* record) {
    RefString* copy = RefString_New(record != nullptr ? record->text : nullptr);
    if (RValue_IsCountedKind(value->kind)) RValue_Free(value);
    value->str = copy;
    value->flags = 0;
    value->kind = KIND_STRING;
}

char* QKStrDup(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(QK_ALLOC(size));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}

char* String_Concat(const char* a, const char* b) {
    if (a == nullptr) return QKStrDup(b);
    if (b == nullptr) return QKStrDup(a);
    const size_t lengthA = std::strlen(a);
    const size_t sizeB = std::strlen(b) + 1;
    auto* joined = static_cast<char*>(QK_ALLOC(lengthA + sizeB));
    if (joined == nullptr) return nullptr;
    std::memcpy(joined, a, lengthA);
    std::memcpy(joined + lengthA, b, sizeB);
    return joined;
}

char* TextBuffer_Reserve(TextBuffer* buffer, int32_t n) {
    if (n < 0) n = 0;
    const int64_t capacity = buffer->capacity;
    const int64_t length = buffer->length;
    if (capacity - length - 1 < n) {
        // Grow by half of the old capacity (of the request for an empty buffer), or by half of
        // what is needed when that is more; always enough for the request and its NUL.
        int64_t newCapacity = (capacity != 0 ? capacity : n) * 3 / 2;
        if (newCapacity < n + length) newCapacity = (n + length) * 3 / 2;
        if (newCapacity < length + n + 1) newCapacity = length + n + 1;
        if (newCapacity > TEXT_BLOCK_MAX) {
            if (length + n + 1 > TEXT_BLOCK_MAX) {
                RaiseTextTooLarge(length + n + 1);
                return nullptr;
            }
            newCapacity = TEXT_BLOCK_MAX;
        }
        auto* chars = static_cast<char*>(QK_ALLOC(newCapacity));
        if (chars == nullptr) return nullptr;
        if (buffer->chars != nullptr) {
            std::memcpy(chars, buffer->chars, static_cast<size_t>(capacity));
            QK_FREE(buffer->chars);
        }
        buffer->chars = chars;
        buffer->capacity = static_cast<int32_t>(newCapacity);
    }
    return buffer->chars + buffer->length;
}

void TextBuffer_AppendCString(TextBuffer* buffer, const char* text) {
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    if (static_cast<int64_t>(length) >= TEXT_BLOCK_MAX) {
        RaiseTextTooLarge(static_cast<int64_t>(length) + 1);
        return;
    }
    char* write = TextBuffer_Reserve(buffer, static_cast<int32_t>(length));
    if (write == nullptr) return;
    std::memcpy(write, text, length + 1);
    buffer->length += static_cast<int32_t>(length);
}

void TextBuffer_Free(TextBuffer* buffer) {
    QK_FREE(buffer->chars);
    buffer->chars = nullptr;
    buffer->capacity = 0;
    buffer->length = 0;
}

namespace {

struct ScratchArea {
    char* start = nullptr;
    char* cursor = nullptr;
    int64_t capacity = 0;
    // Blocks outgrown during this frame: texts handed out from them stay valid until the reset.
    std::vector<char*> retired;
};

ScratchArea& Scratch() {
    static ScratchArea area;
    return area;
}

}  // namespace

char* ScratchString_Alloc(int32_t n) {
    ScratchArea& area = Scratch();
    if (n < 0) n = 0;
    const int64_t inUse = area.cursor - area.start;
    if (inUse + n > area.capacity) {
        // The new block keeps the cursor's offset, so that it ends the frame large enough for
        // everything the frame asked for, and the next frame needs no growth.
        const int64_t wanted = area.capacity > inUse + n ? area.capacity : inUse + n;
        int64_t newCapacity = wanted * 3 / 2;
        if (newCapacity > TEXT_BLOCK_MAX) newCapacity = TEXT_BLOCK_MAX;
        if (inUse + n > newCapacity) {
            RaiseTextTooLarge(inUse + n);
            return nullptr;
        }
        auto* block = static_cast<char*>(QK_ALLOC(newCapacity));
        if (block == nullptr) return nullptr;
        if (area.start != nullptr) area.retired.push_back(area.start);
        area.start = block;
        area.cursor = block + inUse;
        area.capacity = newCapacity;
    }
    char* result = area.cursor;
    area.cursor += n;
    return result;
}

void ScratchString_Reset() {
    ScratchArea& area = Scratch();
    for (char* block : area.retired) QK_FREE(block);
    area.retired.clear();
    area.cursor = area.start;
}

void String_RepeatByNumber(RValue* value, const RValue* stringValue) {
    const char* text = "";
    if (RValue_KindOf(stringValue) == KIND_STRING && stringValue->str != nullptr) {
        text = stringValue->str->text;
    }
    const int32_t count = RValue_ToInt32(value);

    TextBuffer built = {};
    if (count > 0 && text != nullptr && text[0] != '\0') {
        const int64_t length = static_cast<int64_t>(std::strlen(text));
        if (length * count + 1 > TEXT_BLOCK_MAX) {
            RaiseTextTooLarge(length * count + 1);
        } else {
            for (int32_t i = 0; i < count; ++i) {
                char* write = TextBuffer_Reserve(&built, static_cast<int32_t>(length + 1));
                if (write == nullptr) break;
                std::memcpy(write, text, static_cast<size_t>(length + 1));
                built.length += static_cast<int32_t>(length);
            }
        }
    }

    RValue_Free(value);
    if (built.chars != nullptr) {
        value->str = RefString_Adopt(built.chars, built.length);
    } else {
        value->str = RefString_New("");
    }
    value->kind = KIND_STRING;
}
