#include "layers/crash/Crash_SafeWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

void Crash_WriteText(int fd, const char* text) {
    if (fd < 0 || text == nullptr) return;
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(fd, text, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void Crash_WriteDecimal(int fd, int64_t value) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* cursor = end;
    *--cursor = '\0';
    const bool negative = value < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--cursor = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--cursor = '-';
    Crash_WriteText(fd, cursor);
}

void Crash_WriteHex(int fd, uint64_t value, int minimumDigits) {
    char digits[20];
    char* cursor = digits + sizeof digits;
    *--cursor = '\0';
    int count = 0;
    do {
        *--cursor = "0123456789abcdef"[value & 0xF];
        value >>= 4;
        ++count;
    } while (value != 0 || count < minimumDigits);
    Crash_WriteText(fd, cursor);
}

void Crash_CopyFile(int fd, const char* path) {
    const int source = open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0) return;
    char block[4096];
    for (;;) {
        const ssize_t got = read(source, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        ssize_t offset = 0;
        while (offset < got) {
            const ssize_t written = write(fd, block + offset, static_cast<size_t>(got - offset));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                close(source);
                return;
            }
            offset += written;
        }
    }
    close(source);
}

bool Crash_Append(char* buffer, size_t size, const char* text) {
    const size_t used = std::strlen(buffer);
    const size_t extra = std::strlen(text);
    if (used + extra + 1 > size) return false;
    std::memcpy(buffer + used, text, extra + 1);
    return true;
}
