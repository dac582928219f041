// Ini files: sections of key/value pairs. The engine reads its own configuration through this
// class ("options.ini" beside the game-data file, extension and input options), and the ini_
// builtins read and write one open file through it.
//
// Names compare exactly. A name that repeats (a section, or a key within a section) keeps every
// occurrence; look-ups find the last one in the text, and the last one added.
//
// Written text: the sections and their keys newest first (a file read and written back lists
// them in the opposite order), each line ended by CR LF, every value quoted: between double
// quotes, or between apostrophes when it holds a double quote and no apostrophe, so that it
// reads back whole.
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

    // Sets the key's value (adding the section and the key when missing); false for a missing
    // section or key text. The section "SYSTEM_COMMAND" is a command channel and stores nothing:
    // its key "INI_FILE_FLUSH" with the value "NOW" writes the file back at once.
    bool Write(const char* section, const char* key, const char* value);
    // True when something was removed.
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* name);
    // The whole text; when something changed since the last write-back and the ini has a file
    // name, the text is first written back into the save folder (a failed write is logged).
    std::string ToText();
    bool Dirty() const { return m_dirty; }
    const std::string& FileName() const { return m_fileName; }

private:
    friend std::unique_ptr<IniFile> IniFile_OpenFromText(const char* text, size_t size);
    friend std::unique_ptr<IniFile> IniFile_Open(const char* name);
    Section* FindSectionToChange(const char* name);
    std::string Text() const;

    std::vector<Section> m_sections;  // in text order, then in the order added
    std::string m_fileName;           // empty: never written
    bool m_dirty = false;
};

// Parses an ini text of `size` bytes (any bytes allowed; no terminating zero needed).
std::unique_ptr<IniFile> IniFile_OpenFromText(const char* text, size_t size);
// Parses a NUL-terminated text; a null text counts as empty.
std::unique_ptr<IniFile> IniFile_OpenFromString(const char* text);
// Parses the contents of a file; a missing or unreadable file, or a name that is no regular
// file (a folder, device or FIFO), gives an ini without sections.
std::unique_ptr<IniFile> IniFile_OpenFromPath(const char* path);
// The ini of a name a script gives: read from the save folder when the file is there, else from
// the program folder; a file found nowhere gives an empty ini. The name is kept, so closing a
// changed ini writes it into the save folder.
std::unique_ptr<IniFile> IniFile_Open(const char* name);
