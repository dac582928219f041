// A checked front-to-back reader over records of the game-data file, for the sequence and
// curve readers: every read stays inside the file, and the first failure is remembered with
// a description so the loader can report the damage.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "Files/IO/IO_GameFile.h"

class SequenceFileCursor {
public:
    SequenceFileCursor(const GameFileImage& file, uint32_t offset) : m_file(file), m_offset(offset) {}

    bool Ok() const { return m_problem == nullptr; }
    const char* Problem() const { return m_problem; }
    uint32_t Offset() const { return m_offset; }
    void Fail(const char* problem) {
        if (m_problem == nullptr) m_problem = problem;
    }

    uint32_t U32() {
        uint32_t value = 0;
        if (!Ok()) return 0;
        if (!m_file.ReadU32(m_offset, value)) {
            Fail("runs past the end of the file");
            return 0;
        }
        m_offset += 4;
        return value;
    }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    // A text offset: false for none (offset 0); a text outside the file fails the cursor.
    bool Text(std::string& out) {
        const uint32_t offset = U32();
        if (!Ok() || offset == 0) return false;
        const char* text = nullptr;
        if (!m_file.ReadText(offset, text)) {
            Fail("names a text outside the file");
            return false;
        }
        out = text;
        return true;
    }
    // A count of items of at least `itemBytes` each that must fit in the rest of the file.
    uint32_t Count(uint32_t itemBytes) {
        const uint32_t count = U32();
        if (!Ok()) return 0;
        if (static_cast<uint64_t>(count) * itemBytes > static_cast<uint64_t>(m_file.Size()) - m_offset) {
            Fail("has a count larger than the file");
            return 0;
        }
        return count;
    }
    // Moves to the next multiple of 4 counted from the start of the file.
    void AlignFromFileStart() { m_offset = (m_offset + 3u) & ~3u; }

private:
    const GameFileImage& m_file;
    uint32_t m_offset;
    const char* m_problem = nullptr;
};
