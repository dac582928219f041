#include "Files/IO/IO_BufferedFile.h"

#include <cstdlib>
#include <cstring>

#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Text.h"

namespace {

// A file never grows past what a buffer can hold.
constexpr size_t kBufferedFileMaxSize = 0x7FFFFFFF;


}  // namespace

std::unique_ptr<BufferedFile> BufferedFile::Open(const std::string& path, const char* mode) {
    const bool reads = std::strchr(mode, 'r') != nullptr || std::strchr(mode, 'a') != nullptr;
    const bool appends = std::strchr(mode, 'a') != nullptr;
    const bool writes = std::strchr(mode, 'w') != nullptr || std::strchr(mode, '+') != nullptr || appends;
    std::unique_ptr<BufferedFile> file(new BufferedFile());
    file->m_text = std::strchr(mode, 't') != nullptr;
    std::string contents;
    const bool found = reads && File_ReadAll(path.c_str(), contents);
    if (!found && !writes) return nullptr;
    if (found) {
        file->m_bytes.assign(contents.begin(), contents.end());
        if (file->m_text && contents.size() > 2 && contents.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            file->m_position = 3;
        }
        if (appends) file->m_position = file->Size();
    }
    if (writes) {
        file->m_fileName = path;
        file->m_writeBack = true;
    }
    return file;
}

std::unique_ptr<BufferedFile> BufferedFile::FromBytes(const char* bytes, size_t count) {
    std::unique_ptr<BufferedFile> file(new BufferedFile());
    file->m_text = true;
    file->m_bytes.assign(bytes, bytes + count);
    return file;
}

bool BufferedFile::Close() {
    if (!m_writeBack || m_fileName.empty()) return true;
    m_writeBack = false;
    if (File_WriteToSave(m_fileName.c_str(), m_bytes.data(), m_bytes.size())) return true;
    Console_Debug().Output("ERROR!!! :: Failed to write file: %s\n", m_fileName.c_str());
    return false;
}

int BufferedFile::ReadChar() {
    if (EndOfFile()) return -1;
    return m_bytes[static_cast<size_t>(m_position++)];
}

size_t BufferedFile::Read(void* bytes, size_t count) {
    if (EndOfFile() || bytes == nullptr) return 0;
    const size_t available = static_cast<size_t>(Size() - m_position);
    const size_t got = count < available ? count : available;
    std::memcpy(bytes, m_bytes.data() + m_position, got);
    m_position += static_cast<int64_t>(got);
    return got;
}

size_t BufferedFile::Write(const void* bytes, size_t count) {
    if (bytes == nullptr || count == 0 || count > kBufferedFileMaxSize ||
        static_cast<size_t>(m_position) > kBufferedFileMaxSize - count) {
        return 0;
    }
    const size_t end = static_cast<size_t>(m_position) + count;
    if (end > m_bytes.size()) m_bytes.resize(end, 0);
    std::memcpy(m_bytes.data() + m_position, bytes, count);
    m_position = static_cast<int64_t>(end);
    return count;
}

size_t BufferedFile::WriteText(const char* text) {
    if (text == nullptr) return 0;
    size_t written = 0;
    const char* run = text;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n' && (c == text || c[-1] != '\r')) {
            written += Write(run, static_cast<size_t>(c - run));
            written += Write("\r\n", 2);
            run = c + 1;
        }
    }
    return written + Write(run, std::strlen(run));
}

size_t BufferedFile::ReadReal(double* out) {
    while (!EndOfFile() && Text_IsBlank(m_bytes[static_cast<size_t>(m_position)])) ++m_position;
    const size_t rest = EndOfFile() ? 0 : static_cast<size_t>(Size() - m_position);
    const size_t used = Text_ReadDecimalPrefix(reinterpret_cast<const char*>(m_bytes.data()) + m_position, rest, out);
    m_position += static_cast<int64_t>(used);
    return used;
}

int64_t BufferedFile::Seek(int64_t offset, int origin) {
    switch (origin) {
        case 0: m_position = offset > 0 ? offset : 0; break;
        case 1: m_position = m_position + offset > 0 ? m_position + offset : 0; break;
        case 2: m_position = Size() - (offset <= 0 ? 0 : (offset < Size() ? offset : Size())); break;
        default: break;
    }
    return m_position;
}

bool BufferedFile::EndOfLine() const {
    if (EndOfFile()) return true;
    const uint8_t c = m_bytes[static_cast<size_t>(m_position)];
    return c == '\r' || c == '\n';
}
