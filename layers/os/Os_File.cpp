#include "layers/os/Os_File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

int Os_OpenFileForReading(const char* path, uint64_t* size) {
    if (path == nullptr || path[0] == '\0') return -1;
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return -1;
    struct stat info;
    const int flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return -1;
    }
    if (size != nullptr) *size = static_cast<uint64_t>(info.st_size);
    return descriptor;
}

void Os_CloseFile(int descriptor) {
    if (descriptor >= 0) close(descriptor);
}

bool Os_ReadExactly(int descriptor, void* buffer, size_t length) {
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const ssize_t got = read(descriptor, bytes + done, length - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool Os_ReadWholeFile(const char* path, std::string& contents) {
    uint64_t size = 0;
    const int descriptor = Os_OpenFileForReading(path, &size);
    if (descriptor < 0) return false;
    std::string text;
    bool read = size < text.max_size();
    if (read) {
        text.resize(static_cast<size_t>(size));
        read = Os_ReadExactly(descriptor, text.data(), text.size());
    }
    Os_CloseFile(descriptor);
    if (read) contents = std::move(text);
    return read;
}
