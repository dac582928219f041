#include "Files/IO/IO_BufferedFile.h"

#include <cstdlib>
#include <cstring>

#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"

namespace {

// A file never grows past what a buffer can hold.
constexpr size_t kBufferedFileMaxSize = 0x7FFFFFFF;

bool BufferedFile_IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool BufferedFile_IsDigit(int c) { return c >= '0' && c <= '9'; }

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
    *out = 0.0;
    while (!EndOfFile() && BufferedFile_IsBlank(m_bytes[static_cast<size_t>(m_position)])) ++m_position;
    const auto at = [this](size_t i) -> int {
        const size_t index = static_cast<size_t>(m_position) + i;
        return index < m_bytes.size() ? m_bytes[index] : -1;
    };
    size_t length = 0;
    if (at(length) == '+' || at(length) == '-') ++length;
    size_t digits = 0;
    while (BufferedFile_IsDigit(at(length))) ++length, ++digits;
    if (at(length) == '.') {
        ++length;
        while (BufferedFile_IsDigit(at(length))) ++length, ++digits;
    }
    if (digits == 0) return 0;
    if (at(length) == 'e' || at(length) == 'E') {
        size_t exponent = length + 1;
        if (at(exponent) == '+' || at(exponent) == '-') ++exponent;
        if (BufferedFile_IsDigit(at(exponent))) {
            while (BufferedFile_IsDigit(at(exponent))) ++exponent;
            length = exponent;
        }
    }
    const std::string number(reinterpret_cast<const char*>(m_bytes.data()) + m_position, length);
    *out = std::strtod(number.c_str(), nullptr);
    m_position += static_cast<int64_t>(length);
    return length;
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
