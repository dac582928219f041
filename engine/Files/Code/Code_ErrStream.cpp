#include "Files/Code/Code_ErrStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Platform/MemoryManager.h"

namespace {
constexpr int32_t kInitialCapacity = 102400;
constexpr int32_t kFormatBufferSize = 16384;
char g_FormatBuffer[kFormatBufferSize];
}  // namespace

TErrStreamConsole::TErrStreamConsole()
    : m_capacity(kInitialCapacity), m_text(static_cast<char*>(QK_ALLOC(kInitialCapacity))) {
    m_text[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() { QK_FREE(m_text); }

void TErrStreamConsole::Output(const char* format, ...) {
    if (format == nullptr) format = "\n";
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_FormatBuffer, sizeof g_FormatBuffer, format, args);
    va_end(args);
    const int32_t used = static_cast<int32_t>(std::strlen(m_text));
    const int32_t added = static_cast<int32_t>(std::strlen(g_FormatBuffer));
    if (used + added + 2 >= m_capacity) {
        m_capacity += added + 1024;
        m_text = static_cast<char*>(QK_REALLOC(m_text, m_capacity));
    }
    std::memcpy(m_text + used, g_FormatBuffer, static_cast<size_t>(added) + 1);
}
