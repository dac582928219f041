// TErrStreamConsole: a console that collects its printf-style output in memory, used to
// assemble error reports. All such consoles share one 16,384-byte formatting buffer, so
// Output is for the main thread only.
#pragma once

#include <cstdint>

#include "Files/Support/Support_Console.h"

class TErrStreamConsole : public tagIConsole {
public:
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
    // Appends at most 16,383 formatted characters; the text grows as needed.
    QK_PRINTF_FORMAT(2, 3) void Output(const char* format, ...) override;
    const char* Text() const { return m_text; }
    int32_t Capacity() const { return m_capacity; }

private:
    int32_t m_capacity;
    char* m_text;
};
