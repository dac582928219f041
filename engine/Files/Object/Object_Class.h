// CObjectTS: the record of one object of the game data. Only the fields the runtime's lookups
// read so far; the object table's loader fills in the rest of the record.
#pragma once

#include <cstdint>

class CObjectTS {
public:
    CObjectTS(int32_t index, const char* name);
    virtual ~CObjectTS();
    CObjectTS(const CObjectTS&) = delete;
    CObjectTS& operator=(const CObjectTS&) = delete;

    int32_t m_index;
    char* m_name;  // own copy; null for a nameless record
};
