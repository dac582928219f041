// Writing and reading the text form of the containers.
#include "Files/Support/Support_DataStructures_Text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Values.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kTextVersionStack = 100;
constexpr int32_t kTextVersionQueue = 200;
constexpr int32_t kTextVersionList = 300;
constexpr int32_t kTextVersionMap = 400;
constexpr int32_t kTextVersionPriority = 500;
constexpr int32_t kTextVersionGrid = 600;
constexpr int32_t kTextCurrentVersion = 3;
// Arrays nested deeper than this in a text read as empty: a hostile text cannot exhaust the
// native stack.
constexpr int32_t kTextMostArrayDepth = 64;
// Every value takes at least its 4-byte kind, so no count may exceed the bytes left / 4.
constexpr int64_t kTextSmallestValue = 4;

// ---- Writing ----

struct TextWriter {
    CStream* stream;
    std::vector<const RefDynamicArrayOfRValue*> path;  // arrays being written, outermost first

    void Value(const RValue* value) {
        const uint32_t kind = RValue_KindOf(value);
        if (kind == KIND_ARRAY && value->array != nullptr &&
            std::find(path.begin(), path.end(), value->array) != path.end()) {
            stream->WriteInt32(KIND_UNDEFINED);
            return;
        }
        stream->WriteInt32(static_cast<int32_t>(kind));
        switch (kind) {
            case KIND_NUMBER: case KIND_BOOL: stream->WriteDouble(value->real); break;
            case KIND_STRING: stream->WriteString(RValue_GetCString(value)); break;
            case KIND_ARRAY: Array(value->array); break;
            case KIND_PTR:
                stream->WriteInt64(static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value->ptr))));
                break;
            case KIND_UNDEFINED: break;
            case KIND_INT32: stream->WriteInt32(value->i32); break;
            case KIND_INT64: stream->WriteInt64(value->i64); break;
            default:
                Console_Debug().Output("Attempting to WriteValue for unsupported type %d\n",
                                       static_cast<int32_t>(value->kind));
                break;
        }
    }

    void Array(const RefDynamicArrayOfRValue* array) {
        if (array == nullptr) {
            stream->WriteInt32(0);
            return;
        }
        stream->WriteInt32(array->length);
        path.push_back(array);
        for (int32_t i = 0; i < array->length; ++i) Value(&array->items[i]);
        path.pop_back();
    }
};

char* TextFinish(CStream& stream) { return stream.ToHex(); }

// ---- Reading ----

struct TextReader {
    CStream* stream;
    int32_t mode;
    int32_t depth = 0;

    // A count read from the text, cut to what the bytes left could hold.
    int32_t Count() {
        const int32_t count = stream->ReadInt32();
        if (count <= 0) return 0;
        return static_cast<int32_t>(std::min<int64_t>(count, stream->Remaining() / kTextSmallestValue));
    }

    void String(RValue* out) {
        char* text = stream->ReadString();
        RValue_SetString(out, text != nullptr ? text : "");
        QK_FREE(text);
    }

    // A new array of count values read in the reader's mode.
    void FlatArray(RValue* out, int32_t count) {
        RefDynamicArrayOfRValue* array = Array_New();
        RValue_Free(out);
        out->array = array;
        out->flags = 0;
        out->kind = KIND_ARRAY;
        if (count <= 0 || depth >= kTextMostArrayDepth) return;
        ++depth;
        GCContext_Push(array);
        Array_Resize(array, count);
        for (int32_t i = 0; i < count; ++i) {
            ScopedRValue element;
            Value(&element.value);
            RValue_CopyAssign(&array->items[i], &element.value);
        }
        GCContext_PopOne();
        --depth;
    }

    // An array of n row arrays, each a count and that many values.
    void Rows(RValue* out, int32_t rows) {
        RefDynamicArrayOfRValue* array = Array_New();
        RValue_Free(out);
        out->array = array;
        out->flags = 0;
        out->kind = KIND_ARRAY;
        if (rows <= 0 || depth >= kTextMostArrayDepth) return;
        ++depth;
        GCContext_Push(array);
        Array_Resize(array, rows);
        for (int32_t r = 0; r < rows; ++r) {
            ScopedRValue row;
            FlatArray(&row.value, Count());
            RValue_CopyAssign(&array->items[r], &row.value);
        }
        GCContext_PopOne();
        --depth;
    }

    void Value(RValue* out) {
        RValue_Free(out);
        RValue_InitUndefined(out);
        const int32_t kind = stream->ReadInt32();
        if (mode == DS_VALUE_LEGACY) {
            stream->ReadDouble();
            String(out);
            return;
        }
        if (mode == DS_VALUE_FIRST) {
            switch (kind) {
                case KIND_NUMBER: Real(out, KIND_NUMBER); return;
                case KIND_STRING: String(out); return;
                case KIND_ARRAY: Rows(out, Count()); return;
                default: ZeroOfKind(out, kind); return;
            }
        }
        switch (kind) {
            case KIND_NUMBER: case KIND_BOOL: Real(out, static_cast<uint32_t>(kind)); return;
            case KIND_STRING: String(out); return;
            case KIND_ARRAY: {
                const int32_t n = stream->ReadInt32();
                if (mode == DS_VALUE_SECOND && n == 1) {
                    FlatArray(out, Count());
                } else if (mode == DS_VALUE_SECOND) {
                    Rows(out, std::min<int64_t>(n, stream->Remaining() / kTextSmallestValue) > 0
                                  ? static_cast<int32_t>(std::min<int64_t>(n, stream->Remaining() / kTextSmallestValue))
                                  : 0);
                } else {
                    FlatArray(out, n <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(n, stream->Remaining() / kTextSmallestValue)));
                }
                return;
            }
            case KIND_PTR:
                out->ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(stream->ReadInt64())));
                out->kind = KIND_PTR;
                return;
            case KIND_UNDEFINED: return;
            case KIND_INT32:
                out->i64 = 0;
                out->i32 = stream->ReadInt32();
                out->kind = KIND_INT32;
                return;
            case KIND_INT64:
                out->i64 = stream->ReadInt64();
                out->kind = KIND_INT64;
                return;
            default:
                Console_Debug().Output("Attempting to ReadValue for unsupported type %d\n", kind);
                return;
        }
    }

    void Real(RValue* out, uint32_t kind) {
        out->real = stream->ReadDouble();
        out->kind = kind;
    }

    // The first version keeps an unknown kind with a zero payload; only kinds that carry no
    // reference keep it, the rest read as undefined.
    static void ZeroOfKind(RValue* out, int32_t kind) {
        switch (kind) {
            case KIND_PTR: case KIND_INT32: case KIND_INT64: case KIND_BOOL:
                out->i64 = 0;
                out->kind = static_cast<uint32_t>(kind);
                return;
            default: return;
        }
    }
};

// The value mode of a version accepted for a kind, or -1 when the version is refused.
int32_t TextModeFor(int32_t version, int32_t base, bool legacy) {
    if (version <= base || version > base + kTextCurrentVersion) return -1;
    if (legacy) return DS_VALUE_LEGACY;
    switch (version - base) {
        case 1: return DS_VALUE_FIRST;
        case 2: return DS_VALUE_SECOND;
        default: return DS_VALUE_CURRENT;
    }
}

// Reads count values into the first entries of a fresh array, storing each under the proxy.
template <typename StoreAt>
void TextReadValues(TextReader& reader, int32_t count, StoreAt&& storeAt) {
    for (int32_t i = 0; i < count; ++i) {
        ScopedRValue value;
        reader.Value(&value.value);
        storeAt(i, &value.value);
    }
}

}  // namespace

void WriteValue(CStream* stream, const RValue* value) {
    TextWriter writer{stream, {}};
    writer.Value(value);
}

void ReadValue(RValue* out, CStream* stream, int32_t mode) {
    TextReader reader{stream, mode};
    reader.Value(out);
}

// ---- Writers ----

char* DS_WriteListText(const CDS_List* list) {
    CStream stream(0);
    TextWriter writer{&stream, {}};
    stream.WriteInt32(kTextVersionList + kTextCurrentVersion);
    stream.WriteInt32(list->m_count);
    for (int32_t i = 0; i < list->m_count; ++i) writer.Value(&list->m_items[i]);
    return TextFinish(stream);
}

char* DS_WriteMapText(const CDS_Map* map) {
    CStream stream(0);
    TextWriter writer{&stream, {}};
    stream.WriteInt32(kTextVersionMap + kTextCurrentVersion);
    stream.WriteInt32(map->Size());
    map->ForEach([&](const DS_MapEntry& entry) {
        writer.Value(&entry.key);
        writer.Value(&entry.value);
    });
    return TextFinish(stream);
}

char* DS_WriteGridText(const CDS_Grid* grid) {
    CStream stream(0);
    TextWriter writer{&stream, {}};
    stream.WriteInt32(kTextVersionGrid + kTextCurrentVersion);
    stream.WriteInt32(grid->m_width);
    stream.WriteInt32(grid->m_height);
    if (grid->m_cells != nullptr) {
        for (int32_t x = 0; x < grid->m_width; ++x) {
            for (int32_t y = 0; y < grid->m_height; ++y) writer.Value(grid->Cell(x, y));
        }
    }
    return TextFinish(stream);
}

char* DS_WriteStackText(const CDS_Stack* stack) {
    CStream stream(0);
    TextWriter writer{&stream, {}};
    stream.WriteInt32(kTextVersionStack + kTextCurrentVersion);
    stream.WriteInt32(stack->m_count);
    for (int32_t i = 0; i < stack->m_count; ++i) writer.Value(&stack->m_items[i]);
    return TextFinish(stream);
}

char* DS_WriteQueueText(const CDS_Queue* queue) {
    CStream stream(0);
    TextWriter writer{&stream, {}};
    stream.WriteInt32(kTextVersionQueue + kTextCurrentVersion);
    stream.WriteInt32(queue->m_tail);
    stream.WriteInt32(queue->m_head);
    stream.WriteInt32(queue->m_capacity);
    for (int32_t i = 0; i < queue->m_capacity; ++i) writer.Value(&queue->m_items[i]);
    return TextFinish(stream);
}

char* DS_WritePriorityText(const CDS_Priority* priority) {
    CStream stream(0);
    TextWriter writer{&stream, {}};
    stream.WriteInt32(kTextVersionPriority + kTextCurrentVersion);
    stream.WriteInt32(priority->m_count);
    for (int32_t i = 0; i < priority->m_count; ++i) writer.Value(&priority->m_priorities[i]);
    for (int32_t i = 0; i < priority->m_count; ++i) writer.Value(&priority->m_values[i]);
    return TextFinish(stream);
}

// ---- Readers ----

bool DS_ReadListText(CDS_List* list, const char* text, bool legacy) {
    CStream stream(0);
    stream.ReadHex(text);
    const int32_t mode = TextModeFor(stream.ReadInt32(), kTextVersionList, legacy);
    if (mode < 0) return false;
    list->Clear();
    TextReader reader{&stream, mode};
    const int32_t count = reader.Count();
    TextReadValues(reader, count, [&](int32_t, const RValue* value) { list->Add(value); });
    return true;
}

bool DS_ReadStackText(CDS_Stack* stack, const char* text, bool legacy) {
    CStream stream(0);
    stream.ReadHex(text);
    const int32_t mode = TextModeFor(stream.ReadInt32(), kTextVersionStack, legacy);
    if (mode < 0) return false;
    stack->Clear();
    TextReader reader{&stream, mode};
    const int32_t count = reader.Count();
    TextReadValues(reader, count, [&](int32_t, const RValue* value) { stack->Push(value); });
    return true;
}

bool DS_ReadQueueText(CDS_Queue* queue, const char* text, bool legacy) {
    CStream stream(0);
    stream.ReadHex(text);
    const int32_t mode = TextModeFor(stream.ReadInt32(), kTextVersionQueue, legacy);
    if (mode < 0) return false;
    queue->Clear();
    TextReader reader{&stream, mode};
    const int32_t tail = stream.ReadInt32();
    const int32_t head = stream.ReadInt32();
    const int32_t slots = reader.Count();
    if (slots > 0) {
        if (!DS_ResizeValues(&queue->m_items, 0, slots)) return true;
        queue->m_capacity = slots;
        for (int32_t i = 0; i < slots; ++i) RValue_InitUndefined(&queue->m_items[i]);
    }
    TextReadValues(reader, slots, [&](int32_t i, const RValue* value) {
        DS_EnsureProxy(&queue->m_proxy, DS_TYPE_QUEUE, queue, value);
        DSStoreContext context(queue->m_proxy);
        DS_StoreValue(&queue->m_items[i], value);
    });
    // Head and tail as written, kept inside the slots read: a damaged text cannot point them
    // outside the storage.
    queue->m_tail = std::clamp(tail, 0, slots);
    queue->m_head = std::clamp(head, 0, queue->m_tail);
    return true;
}

bool DS_ReadPriorityText(CDS_Priority* priority, const char* text, bool legacy) {
    CStream stream(0);
    stream.ReadHex(text);
    const int32_t mode = TextModeFor(stream.ReadInt32(), kTextVersionPriority, legacy);
    if (mode < 0) return false;
    priority->Clear();
    TextReader reader{&stream, mode};
    const int32_t count = std::min<int64_t>(reader.Count(), stream.Remaining() / (2 * kTextSmallestValue));
    std::vector<RValue> priorities(static_cast<size_t>(count));
    for (RValue& p : priorities) {
        RValue_InitUndefined(&p);
        reader.Value(&p);
    }
    TextReadValues(reader, count, [&](int32_t i, const RValue* value) {
        priority->Add(value, &priorities[static_cast<size_t>(i)]);
    });
    for (RValue& p : priorities) RValue_Free(&p);
    return true;
}

bool DS_ReadGridText(CDS_Grid* grid, const char* text, bool legacy) {
    CStream stream(0);
    stream.ReadHex(text);
    const int32_t mode = TextModeFor(stream.ReadInt32(), kTextVersionGrid, legacy);
    if (mode < 0) return false;
    TextReader reader{&stream, mode};
    const int32_t width = stream.ReadInt32();
    const int32_t height = stream.ReadInt32();
    // A size whose cells the bytes left could not hold is a damaged text: the grid takes no
    // storage for it.
    const int64_t cells = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
    if (cells > stream.Remaining() / kTextSmallestValue) {
        grid->SetSize(0, 0);
        return true;
    }
    grid->SetSize(width, height);
    if (grid->m_cells == nullptr) return true;
    for (int32_t x = 0; x < grid->m_width; ++x) {
        for (int32_t y = 0; y < grid->m_height; ++y) {
            ScopedRValue value;
            reader.Value(&value.value);
            grid->SetCell(x, y, &value.value);
        }
    }
    return true;
}

// ---- Maps ----

namespace {

int TextHexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

bool TextIsColonSeparator(char ch) { return ch == ',' || ch == ':' || ch == '\0'; }

// A number of the colon text: up to 16 hex digits giving the double's bytes from the most
// significant down; missing low bytes are 0. Ends at ',', ':' or the end.
double TextReadHexReal(const char*& p) {
    uint64_t bits = 0;
    int32_t digits = 0;
    for (; !TextIsColonSeparator(*p); ++p) {
        const int digit = TextHexDigit(*p);
        if (digit < 0 || digits >= 16) continue;
        bits |= static_cast<uint64_t>(digit) << (60 - 4 * digits);
        ++digits;
    }
    double real;
    std::memcpy(&real, &bits, sizeof real);
    return real;
}

// A string of the colon text: hex digit pairs, one byte each, up to ',', ':' or the end.
void TextReadHexString(const char*& p, RValue* out) {
    std::string bytes;
    while (!TextIsColonSeparator(p[0])) {
        const int high = TextHexDigit(p[0]);
        if (TextIsColonSeparator(p[1])) {
            ++p;
            break;
        }
        const int low = TextHexDigit(p[1]);
        if (high >= 0 && low >= 0) bytes.push_back(static_cast<char>(high << 4 | low));
        p += 2;
    }
    RValue_SetString(out, bytes.c_str());
}

void TextReadColonItem(const char*& p, bool isString, RValue* out) {
    if (isString) {
        TextReadHexString(p, out);
    } else {
        RValue_Free(out);
        out->real = TextReadHexReal(p);
        out->flags = 0;
        out->kind = KIND_NUMBER;
    }
}

// The older colon text: entries "d:key,value" joined by one separator, d a type digit whose
// bit 0 makes the key a string and bit 1 the value. A repeated key keeps its first value.
void TextReadColonMap(CDS_Map* map, const char* p) {
    while (*p >= '0' && *p <= '3') {
        const int type = *p - '0';
        ++p;
        if (*p == '\0') return;
        ++p;  // the ':' after the type digit
        ScopedRValue key, value;
        TextReadColonItem(p, (type & 1) != 0, &key.value);
        if (*p == '\0') return;
        ++p;  // the separator between key and value
        TextReadColonItem(p, (type & 2) != 0, &value.value);
        map->Add(&key.value, &value.value);
        if (*p == '\0') return;
        ++p;
    }
}

}  // namespace

bool DS_ReadMapText(CDS_Map* map, const char* text) {
    map->Clear();
    if (text == nullptr || text[0] == '\0' || text[1] == '\0') return false;
    if (text[1] == ':') {
        TextReadColonMap(map, text);
        return true;
    }
    CStream stream(0);
    stream.ReadHex(text);
    const int32_t mode = TextModeFor(stream.ReadInt32(), kTextVersionMap, false);
    if (mode < 0) return false;
    TextReader reader{&stream, mode};
    const int32_t count = std::min<int64_t>(reader.Count(), stream.Remaining() / (2 * kTextSmallestValue));
    for (int32_t i = 0; i < count; ++i) {
        ScopedRValue key, value;
        reader.Value(&key.value);
        reader.Value(&value.value);
        map->Add(&key.value, &value.value);
    }
    return true;
}
