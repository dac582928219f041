// Ini files: sections of key/value pairs. The engine reads its own configuration through this
// class ("options.ini" beside the game-data file, extension and input options).
//
// Names compare exactly. A name that repeats (a section, or a key within a section) keeps every
// occurrence; look-ups find the last one in the text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class IniFile {
public:
    struct Key {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Key> keys;  // in text order
    };

    const Section* FindSection(const char* name) const;
    const Key* FindKey(const char* section, const char* key) const;
    // The value text of the key, or the default when the section or the key is absent.
    const char* ReadString(const char* section, const char* key, const char* fallback) const;
    // The value as a decimal integer (leading white space, optional sign, digits up to the
    // first other character; 0 without digits), or the default when the key is absent.
    int ReadInt(const char* section, const char* key, int fallback) const;

    const std::vector<Section>& Sections() const { return m_sections; }

private:
    friend std::unique_ptr<IniFile> IniFile_OpenFromText(const char* text, size_t size);
    std::vector<Section> m_sections;  // in text order
};

// Parses an ini text of `size` bytes (any bytes allowed; no terminating zero needed).
std::unique_ptr<IniFile> IniFile_OpenFromText(const char* text, size_t size);
// Parses a NUL-terminated text; a null text counts as empty.
std::unique_ptr<IniFile> IniFile_OpenFromString(const char* text);
// Parses the contents of a file; a missing or unreadable file, or a name that is no regular
// file (a folder, device or FIFO), gives an ini without sections.
std::unique_ptr<IniFile> IniFile_OpenFromPath(const char* path);
