// Rendering of every kind of value as text.
//
// Numbers show as integers when they are whole and within the int64 range, else with two
// decimals. Arrays show as "[ a,b ]" with strings quoted inside them; structs show what their
// toString method returns. An array or struct that encloses itself on the current rendering
// path shows a warning in place of its contents.
#include "Files/Code/Code_Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ObjectHooks.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int64_t RENDER_BLOCK_MAX = INT32_MAX;

// Arrays and structs being rendered, outermost first.
int32_t g_RenderDepth = 0;
std::vector<const QKObjectBase*> g_StructsOnRenderPath;

struct RenderDepthScope {
    RenderDepthScope() { ++g_RenderDepth; }
    ~RenderDepthScope() { --g_RenderDepth; }
};

struct ArrayRenderScope {
    explicit ArrayRenderScope(RefDynamicArrayOfRValue* array) : m_array(array) {
        ++m_array->renderMark;
    }
    ~ArrayRenderScope() { --m_array->renderMark; }
    RefDynamicArrayOfRValue* m_array;
};

struct StructRenderScope {
    explicit StructRenderScope(const QKObjectBase* object) {
        g_StructsOnRenderPath.push_back(object);
    }
    ~StructRenderScope() { g_StructsOnRenderPath.pop_back(); }
};

class RenderWriter {
public:
    RenderWriter(char** cursor, char** start, int32_t* capacity)
        : m_cursor(cursor), m_start(start), m_capacity(capacity) {}

    void Write(const char* text) { Write(text, std::strlen(text)); }

    void Write(const char* text, size_t length) {
        const int64_t written = *m_start != nullptr ? *m_cursor - *m_start : 0;
        const int64_t need = static_cast<int64_t>(length) + written + 1;
        if (*m_capacity < need) {
            int64_t newCapacity = std::max<int64_t>(int64_t{*m_capacity} * 2, need + 1);
            if (newCapacity > RENDER_BLOCK_MAX) newCapacity = RENDER_BLOCK_MAX;
            if (need > newCapacity) {
                Code_Error("Memory allocation failed: Attempting to allocate %llu bytes\n",
                           static_cast<unsigned long long>(need));
                return;
            }
            auto* block = static_cast<char*>(QK_REALLOC(*m_start, newCapacity));
            if (block == nullptr) return;
            *m_start = block;
            *m_cursor = block + written;
            *m_capacity = static_cast<int32_t>(newCapacity);
        }
        std::memcpy(*m_cursor, text, length);
        (*m_cursor)[length] = '\0';
        *m_cursor += length;
    }

private:
    char** m_cursor;
    char** m_start;
    int32_t* m_capacity;
};

void RenderValue(RenderWriter& out, const RValue* value);

void RenderNumber(RenderWriter& out, double number) {
    // "%.2f" of the largest double needs 309 digits, the point, two decimals and a sign.
    char text[352];
    if (std::isnan(number)) {
        out.Write("NaN");
        return;
    }
    // Whole numbers in the int64 range show as integers (so -0.0 shows "0"); the range is
    // checked before the cast, which is undefined outside it.
    if (number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
        const int64_t whole = static_cast<int64_t>(number);
        if (static_cast<double>(whole) == number) {
            std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(whole));
            out.Write(text);
            return;
        }
    }
    std::snprintf(text, sizeof(text), "%.2f", number);
    out.Write(text);
}

void RenderString(RenderWriter& out, const RValue* value) {
    if (value->str == nullptr || value->str->text == nullptr) return;
    if (g_RenderDepth > 0) {
        out.Write("\"");
        out.Write(value->str->text, static_cast<size_t>(value->str->length));
        out.Write("\"");
    } else {
        out.Write(value->str->text, static_cast<size_t>(value->str->length));
    }
}

void RenderArray(RenderWriter& out, RefDynamicArrayOfRValue* array) {
    RenderDepthScope depth;
    if (array == nullptr || array->renderMark > 0) {
        out.Write("\"Warning: recursive array found\"");
        return;
    }
    ArrayRenderScope onPath(array);
    out.Write("[ ");
    // Length and items are read afresh for each element: a struct's toString may change the
    // array while it renders.
    for (int32_t i = 0; i < array->length; ++i) {
        if (i > 0) out.Write(",");
        const RValue element = array->items[i];
        RenderValue(out, &element);
    }
    out.Write(" ]");
}

void RenderObject(RenderWriter& out, QKObjectBase* object) {
    if (object == nullptr) {
        out.Write("null");
        return;
    }
    RenderDepthScope depth;
    if (std::find(g_StructsOnRenderPath.begin(), g_StructsOnRenderPath.end(), object) !=
        g_StructsOnRenderPath.end()) {
        out.Write("\"Warning: recursive struct found\"");
        return;
    }
    if (g_ObjectValueHooks.callToString == nullptr) return;
    StructRenderScope onPath(object);
    ScopedRValue result;
    g_ObjectValueHooks.callToString(object, &result.value);
    const char* text = RValue_GetCString(&result.value);
    if (text != nullptr) out.Write(text);
}

void RenderValue(RenderWriter& out, const RValue* value) {
    char text[32];
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER: RenderNumber(out, value->real); break;
        case KIND_STRING: RenderString(out, value); break;
        case KIND_ARRAY: RenderArray(out, value->array); break;
        case KIND_PTR:
            if (value->ptr == nullptr) {
                out.Write("null");
            } else {
                std::snprintf(text, sizeof(text), "%p", value->ptr);
                out.Write(text);
            }
            break;
        case KIND_UNDEFINED: out.Write("undefined"); break;
        case KIND_OBJECT: RenderObject(out, value->object); break;
        case KIND_INT32:
            std::snprintf(text, sizeof(text), "%d", value->i32);
            out.Write(text);
            break;
        case KIND_INT64:
            std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value->i64));
            out.Write(text);
            break;
        case KIND_BOOL: out.Write(value->real == 0.0 ? "0" : "1"); break;
        case KIND_UNSET: Code_Error("STRING argument is unset"); break;
        default:
            // vec3, vec4, vec44, accessor, null and iterator have no text.
            break;
    }
}

// A memory-manager block freed on every path out of its scope.
struct OwnedBlock {
    ~OwnedBlock() { QK_FREE(chars); }
    char* chars = nullptr;
};

}  // namespace

void RValue_AppendText(char** cursor, char** start, int32_t* capacity, const RValue* value) {
    RenderWriter out(cursor, start, capacity);
    RenderValue(out, value);
}

void TextBuffer_AppendValue(TextBuffer* buffer, const RValue* value) {
    if (RValue_KindOf(value) == KIND_UNDEFINED) {
        Code_Error("unable to add undefined to a string");
        return;
    }
    constexpr int32_t TEMPORARY_CAPACITY = 256;
    OwnedBlock rendered;
    rendered.chars = static_cast<char*>(QK_ALLOC(TEMPORARY_CAPACITY));
    if (rendered.chars == nullptr) return;
    rendered.chars[0] = '\0';
    char* cursor = rendered.chars;
    int32_t renderedCapacity = TEMPORARY_CAPACITY;
    RValue_AppendText(&cursor, &rendered.chars, &renderedCapacity, value);
    const int64_t added = cursor - rendered.chars;

    const int64_t capacity = buffer->capacity;
    const int64_t length = buffer->length;
    if (added >= capacity - length - 1) {
        int64_t newCapacity = (capacity != 0 ? capacity : added + 1) * 3 / 2;
        if (newCapacity < length + added + 1) newCapacity = (length + added + 1) * 3 / 2;
        if (newCapacity > RENDER_BLOCK_MAX) newCapacity = RENDER_BLOCK_MAX;
        if (length + added + 1 > newCapacity) {
            Code_Error("Memory allocation failed: Attempting to allocate %llu bytes\n",
                       static_cast<unsigned long long>(length + added + 1));
            return;
        }
        auto* chars = static_cast<char*>(QK_ALLOC(newCapacity));
        if (chars == nullptr) return;
        if (buffer->chars != nullptr) {
            std::memcpy(chars, buffer->chars, static_cast<size_t>(capacity));
            QK_FREE(buffer->chars);
        }
        buffer->chars = chars;
        buffer->capacity = static_cast<int32_t>(newCapacity);
    }
    std::memcpy(buffer->chars + buffer->length, rendered.chars, static_cast<size_t>(added + 1));
    buffer->length += static_cast<int32_t>(added);
}
