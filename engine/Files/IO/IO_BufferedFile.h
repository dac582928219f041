// A file held whole in memory while a script works on it: opening reads it once, reads, writes
// and seeks work on the bytes, and closing a file opened for writing writes the bytes back into
// the save folder in one replacing write. Nothing reaches the disk before the close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BufferedFile {
public:
    // Mode letters: 'r' read, 'w' write (starts empty), 'a' append (reads, writes, starts at
    // the end), '+' write as well, 't' text (a UTF-8 byte-order mark is stepped over). Null
    // when nothing could be read and the mode does not write.
    static std::unique_ptr<BufferedFile> Open(const std::string& path, const char* mode);
    // A read-only file over a copy of the bytes; nothing is written back.
    static std::unique_ptr<BufferedFile> FromBytes(const char* bytes, size_t count);

    // Writes the bytes back when the file was opened for writing; false when that write failed
    // (logged on the debug console). Later calls write nothing.
    bool Close();

    // The next byte, or -1 at the end (the position then stays).
    int ReadChar();
    size_t Read(void* bytes, size_t count);
    // Writes at the position, growing the file as needed.
    size_t Write(const void* bytes, size_t count);
    // Writes a text with every line feed not preceded by a carriage return written as CR LF.
    size_t WriteText(const char* text);
    // Skips white space, then reads the longest decimal number (sign, digits, point,
    // exponent); 0 and nothing consumed when no number follows. Returns the characters used.
    size_t ReadReal(double* out);
    // origin 0 from the start, 1 relative, 2 from the end; another origin changes nothing.
    int64_t Seek(int64_t offset, int origin);
    int64_t Tell() const { return m_position; }
    int64_t Size() const { return static_cast<int64_t>(m_bytes.size()); }
    bool EndOfFile() const { return m_position >= Size(); }
    // At the end, or at a carriage return or line feed.
    bool EndOfLine() const;
    bool WritesBack() const { return m_writeBack; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
    bool m_text = false;
    bool m_writeBack = false;
    std::string m_fileName;  // the path written back to
};
