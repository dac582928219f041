// Families of builtin constants as tables: a name and a number per entry, and when the family
// is registered at all.
#pragma once

#include <cstddef>

struct ConstantEntry {
    const char* name;
    double value;
};

// When a family is registered, by the flags of the last game-data header read.
enum class Gate {
    Always,
    Version2,       // only for version-2 games
    NotVersion2,    // only before a version-2 header was read
    ExternalCalls,  // only while the game allows external calls
};

struct ConstantFamily {
    const ConstantEntry* entries;
    size_t count;
    Gate gate;
};

// Registers every entry of the family as a number, in order, when its gate is open.
void ConstantFamily_Register(const ConstantFamily& family);
