#include "Files/Buffer/Buffer_Element.h"

#include "Files/Code/Code_String.h"
#include "Platform/MemoryManager.h"

bool BufferElement_Build(int32_t type, const RValue* value, bool integersAsInt32, BufferElement* out) {
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        const char* text = QKGetString(value, 0);
        if (text == nullptr) return false;
        out->data = reinterpret_cast<const uint8_t*>(text);
        // The string keeps its zero byte; the text does not.
        out->length = static_cast<int32_t>(std::strlen(text)) + (type == BUFFER_STRING ? 1 : 0);
        return true;
    }
    out->data = out->fixed;
    out->length = BufferElement_EncodeFixed(type, value, integersAsInt32, out->fixed);
    return out->length > 0;
}

void BufferElement_SetText(RValue* out, const uint8_t* bytes, int32_t length) {
    char* text = static_cast<char*>(QK_ALLOC(static_cast<uint32_t>(length) + 1));
    if (text == nullptr) {
        RValue_SetString(out, "");
        return;
    }
    if (length > 0) std::memcpy(text, bytes, static_cast<size_t>(length));
    text[length] = '\0';
    RValue_SetString(out, text);
    QK_FREE(text);
}
