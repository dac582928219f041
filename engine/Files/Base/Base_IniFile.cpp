#include "Files/Base/Base_IniFile.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"
#include "layers/os/Os_File.h"

namespace {

// Walks an ini text. Comments ('#' or ';' met where white space is skipped) run to the end of
// their line; searches for ']' and '=' do not stop at line ends.
class IniParser {
public:
    IniParser(const char* text, size_t size) : m_text(text), m_size(size) {}

    void Parse(std::vector<IniFile::Section>& sections) {
        if (m_size > 2 && static_cast<unsigned char>(m_text[0]) == 0xEF &&
            static_cast<unsigned char>(m_text[1]) == 0xBB &&
            static_cast<unsigned char>(m_text[2]) == 0xBF) {
            m_pos = 3;
        }
        // Everything before the first section header is ignored.
        if (!Find('[', m_pos)) return;
        for (;;) {
            size_t close = m_pos + 1;
            if (!Find(']', close)) return;
            sections.push_back({std::string(m_text + m_pos + 1, close - m_pos - 1), {}});
            m_pos = close + 1;
            if (!ParseKeys(sections.back())) return;
        }
    }

private:
    // Reads keys until the next section header (true) or the end of the text (false).
    bool ParseKeys(IniFile::Section& section) {
        for (;;) {
            SkipBlank();
            if (m_pos >= m_size) return false;
            if (m_text[m_pos] == '[') return true;
            size_t equals = m_pos;
            if (!Find('=', equals)) return false;
            size_t keyEnd = equals;
            while (keyEnd > m_pos && IsBlankOrComment(m_text[keyEnd - 1])) --keyEnd;
            std::string key(m_text + m_pos, keyEnd - m_pos);
            m_pos = equals + 1;
            if (SkipBlank()) continue;  // nothing on the key's own line: the entry is dropped
            section.keys.push_back({std::move(key), ReadValue()});
        }
    }

    std::string ReadValue() {
        if (m_pos >= m_size) return {};
        char quote = m_text[m_pos];
        if (quote == '"' || quote == '\'') {
            size_t start = ++m_pos;
            while (m_pos < m_size && m_text[m_pos] != quote && m_text[m_pos] != '\r' &&
                   m_text[m_pos] != '\n') {
                ++m_pos;
            }
            std::string value(m_text + start, m_pos - start);
            while (m_pos < m_size && m_text[m_pos] != '\n') ++m_pos;  // rest of the line
            return value;
        }
        size_t start = m_pos;
        while (m_pos < m_size && !EndsPlainValue(m_text[m_pos])) ++m_pos;
        size_t end = m_pos;
        while (end > start && (m_text[end - 1] == ' ' || m_text[end - 1] == '\t')) --end;
        return std::string(m_text + start, end - start);
    }

    // Skips white space and comments; true when a line feed was passed.
    bool SkipBlank() {
        bool passedLineFeed = false;
        while (m_pos < m_size) {
            char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++m_pos;
            } else if (c == '\n') {
                ++m_pos;
                passedLineFeed = true;
            } else if (c == '#' || c == ';') {
                while (m_pos < m_size && m_text[m_pos] != '\r' && m_text[m_pos] != '\n') ++m_pos;
            } else {
                break;
            }
        }
        return passedLineFeed;
    }

    bool Find(char wanted, size_t& pos) const {
        const void* hit = pos < m_size ? std::memchr(m_text + pos, wanted, m_size - pos) : nullptr;
        if (hit == nullptr) return false;
        pos = static_cast<size_t>(static_cast<const char*>(hit) - m_text);
        return true;
    }

    static bool EndsPlainValue(char c) { return c == '\r' || c == '\n' || c == '#' || c == ';'; }

    static bool IsBlankOrComment(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == ';';
    }

    const char* m_text;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace

const IniFile::Section* IniFile::FindSection(const char* name) const {
    if (name == nullptr) return nullptr;
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

const IniFile::Key* IniFile::FindKey(const char* section, const char* key) const {
    const Section* found = FindSection(section);
    if (found == nullptr || key == nullptr) return nullptr;
    for (auto it = found->keys.rbegin(); it != found->keys.rend(); ++it) {
        if (it->key == key) return &*it;
    }
    return nullptr;
}

const char* IniFile::ReadString(const char* section, const char* key, const char* fallback) const {
    const Key* found = FindKey(section, key);
    return found ? found->value.c_str() : fallback;
}

int IniFile::ReadInt(const char* section, const char* key, int fallback) const {
    const Key* found = FindKey(section, key);
    if (found == nullptr) return fallback;
    long long value = std::strtoll(found->value.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::unique_ptr<IniFile> IniFile_OpenFromText(const char* text, size_t size) {
    std::unique_ptr<IniFile> ini(new IniFile());
    if (text != nullptr) IniParser(text, size).Parse(ini->m_sections);
    return ini;
}

std::unique_ptr<IniFile> IniFile_OpenFromString(const char* text) {
    return IniFile_OpenFromText(text, text ? std::strlen(text) : 0);
}

std::unique_ptr<IniFile> IniFile_OpenFromPath(const char* path) {
    std::string text;
    Os_ReadWholeFile(path, text);  // no regular file reads as an empty one
    return IniFile_OpenFromText(text.data(), text.size());
}

std::unique_ptr<IniFile> IniFile_Open(const char* name) {
    std::string text;
    if (!(File_ExistsInSave(name) && File_ReadFromSave(name, text))) File_ReadFromBundle(name, text);
    std::unique_ptr<IniFile> ini = IniFile_OpenFromText(text.data(), text.size());
    ini->m_fileName = name != nullptr ? name : "";
    return ini;
}

IniFile::Section* IniFile::FindSectionToChange(const char* name) {
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

bool IniFile::Write(const char* section, const char* key, const char* value) {
    m_dirty = true;
    if (section != nullptr && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key != nullptr && value != nullptr && std::strcmp(key, "INI_FILE_FLUSH") == 0 &&
            std::strcmp(value, "NOW") == 0) {
            ToText();
        }
        return true;
    }
    if (section == nullptr || key == nullptr) return false;
    const char* text = value != nullptr ? value : "";
    Section* found = FindSectionToChange(section);
    if (found != nullptr) {
        for (auto it = found->keys.rbegin(); it != found->keys.rend(); ++it) {
            if (it->key == key) {
                it->value = text;
                return true;
            }
        }
    } else {
        m_sections.push_back({section, {}});
        found = &m_sections.back();
    }
    found->keys.push_back({key, text});
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
    Section* found = section != nullptr ? FindSectionToChange(section) : nullptr;
    if (found == nullptr || key == nullptr) return false;
    for (auto it = found->keys.rbegin(); it != found->keys.rend(); ++it) {
        if (it->key == key) {
            found->keys.erase(std::next(it).base());
            m_dirty = true;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* name) {
    if (name == nullptr) return false;
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        if (it->name == name) {
            m_sections.erase(std::next(it).base());
            m_dirty = true;
            return true;
        }
    }
    return false;
}

std::string IniFile::Text() const {
    std::string text;
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        text += "[" + section->name + "]\r\n";
        for (auto key = section->keys.rbegin(); key != section->keys.rend(); ++key) {
            const bool apostrophes = key->value.find('"') != std::string::npos &&
                                     key->value.find('\'') == std::string::npos;
            const char quote = apostrophes ? '\'' : '"';
            text += key->key + "=" + quote + key->value + quote + "\r\n";
        }
    }
    return text;
}

std::string IniFile::ToText() {
    std::string text = Text();
    if (m_dirty && !m_fileName.empty()) {
        if (!File_WriteToSave(m_fileName.c_str(), text.data(), text.size())) {
            Console_Debug().Output("ERROR!!! :: Failed to write file: %s\n", m_fileName.c_str());
        }
        m_dirty = false;
    }
    return text;
}
