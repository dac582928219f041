// Checked access to the records of the room chunk. The game-data file is untrusted: every record
// a room refers to must lie inside the file and on a 4-byte boundary (the records are read in
// place), and every list's references must fit the file. A failed check names the problem.
#pragma once

#include <cstdint>

#include "Files/IO/IO_GameFile.h"

class RoomFileRecords {
public:
    explicit RoomFileRecords(const GameFileImage& file) : m_file(file) {}

    const GameFileImage& File() const { return m_file; }
    const char* Problem() const { return m_problem; }

    // `size` bytes at `offset` as a record, or null (with the problem set).
    template <typename Record>
    Record* At(uint32_t offset, const char* what, uint32_t size = sizeof(Record)) {
        if (offset == 0 || offset % 4 != 0 || !m_file.Holds(offset, size)) return Fail<Record>(what);
        return reinterpret_cast<Record*>(m_file.Base() + offset);
    }

    // A list: its count and the references after it. Offset 0 is an empty list.
    bool List(uint32_t offset, const char* what, uint32_t& count, const uint32_t*& references) {
        count = 0;
        references = nullptr;
        if (offset == 0) return true;
        uint32_t stated;
        if (offset % 4 != 0 || !m_file.ReadU32(offset, stated) || !m_file.Holds(uint64_t{offset} + 4, uint64_t{stated} * 4)) {
            Fail<void>(what);
            return false;
        }
        count = stated;
        references = reinterpret_cast<const uint32_t*>(m_file.Base() + offset + 4);
        return true;
    }

    // The text at a text offset (null for 0).
    bool Text(uint32_t offset, const char* what, const char*& text) {
        if (m_file.ReadText(offset, text)) return true;
        Fail<void>(what);
        return false;
    }

    template <typename Record>
    Record* Fail(const char* what) {
        if (m_problem == nullptr) m_problem = what;
        return nullptr;
    }

private:
    const GameFileImage& m_file;
    const char* m_problem = nullptr;
};
