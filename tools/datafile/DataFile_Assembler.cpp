#include "tools/datafile/DataFile_Assembler.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace datafile {

namespace {

struct AsmMnemonic {
    const char* name;
    uint8_t opcode;
};

// Opcode bytes of the interpreter; bit 0x40 marks an extended operand.
constexpr AsmMnemonic kAsmMnemonics[] = {
    {"popv", 0x05},    {"pop", 0x45},     {"conv", 0x07},   {"mul", 0x08},    {"div", 0x09},
    {"rem", 0x0A},     {"mod", 0x0B},     {"add", 0x0C},    {"sub", 0x0D},    {"and", 0x0E},
    {"or", 0x0F},      {"xor", 0x10},     {"neg", 0x11},    {"not", 0x12},    {"shl", 0x13},
    {"shr", 0x14},     {"set", 0x15},     {"pushv", 0x80},  {"push", 0xC0},   {"pushloc", 0xC1},
    {"pushglb", 0xC2}, {"pushbltn", 0xC3}, {"pushim", 0x84}, {"dup", 0x86},   {"callv", 0x99},
    {"call", 0xD9},    {"ret", 0x9C},     {"exit", 0x9D},   {"popz", 0x9E},   {"b", 0xB6},
    {"bt", 0xB7},      {"bf", 0xB8},      {"pushenv", 0xBA}, {"popenv", 0xBB}, {"break", 0xFF},
};

struct AsmTypeName {
    const char* name;
    uint32_t code;
};
constexpr AsmTypeName kAsmTypes[] = {{"d", 0}, {"f", 1}, {"i", 2}, {"l", 3}, {"b", 4}, {"v", 5}, {"s", 6},
                                     {"ds", 7}, {"del", 8}, {"u", 9}, {"e", 15}};

struct AsmInstanceName {
    const char* name;
    int32_t instance;
};
constexpr AsmInstanceName kAsmInstances[] = {
    {"self", -1},       {"other", -2},   {"all", -3},        {"noone", -4},       {"global", -5},
    {"builtin", -6},    {"local", -7},   {"localorself", -8}, {"target", -9},     {"keyed", -10},
    {"scope", -11},     {"enclosing", -12}, {"argpos", -13}, {"placeholder", -14}, {"args", -15},
    {"static", -16},
};

struct AsmFixup {
    uint32_t wordOffset;
    std::string label;
    int lineNumber;
    bool absolute;  // the word becomes the label's byte offset (an immediate operand "@label")
};

class Assembler {
public:
    Assembler(GameDataDescription& game, const AssembleOptions& options) : m_game(game), m_options(options) {}

    AssembledCode Run(const std::string& listing) {
        std::istringstream in(listing);
        std::string line;
        while (std::getline(in, line)) {
            ++m_line;
            AssembleLine(line);
        }
        for (const AsmFixup& fixup : m_fixups) {
            auto found = m_labels.find(fixup.label);
            if (found == m_labels.end()) Fail(fixup.lineNumber, "unknown label " + fixup.label);
            if (fixup.absolute) {
                WriteWord(fixup.wordOffset, found->second);
                continue;
            }
            const int64_t words = (static_cast<int64_t>(found->second) - fixup.wordOffset) / 4;
            uint32_t word = ReadWord(fixup.wordOffset);
            word = (word & 0xFF800000u) | (static_cast<uint32_t>(words) & 0x7FFFFFu);
            WriteWord(fixup.wordOffset, word);
        }
        m_out.localCount = static_cast<uint16_t>(m_locals.size());
        return std::move(m_out);
    }

private:
    [[noreturn]] void Fail(int lineNumber, const std::string& what) const {
        throw WriteError("listing line " + std::to_string(lineNumber) + ": " + what);
    }
    [[noreturn]] void Fail(const std::string& what) const { Fail(m_line, what); }

    uint32_t Offset() const { return static_cast<uint32_t>(m_out.bytecode.size()); }
    void Emit(uint32_t word) {
        for (int i = 0; i < 4; ++i) m_out.bytecode.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    void Emit64(uint64_t value) {
        Emit(static_cast<uint32_t>(value));
        Emit(static_cast<uint32_t>(value >> 32));
    }
    uint32_t ReadWord(uint32_t at) const {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) word |= static_cast<uint32_t>(m_out.bytecode[at + i]) << (8 * i);
        return word;
    }
    void WriteWord(uint32_t at, uint32_t word) {
        for (int i = 0; i < 4; ++i) m_out.bytecode[at + i] = static_cast<uint8_t>(word >> (8 * i));
    }

    static std::vector<std::string> Tokens(const std::string& text) {
        std::vector<std::string> tokens;
        size_t i = 0;
        while (i < text.size()) {
            if (std::isspace(static_cast<unsigned char>(text[i]))) {
                ++i;
            } else if (text[i] == '"') {
                size_t end = i + 1;
                std::string token = "\"";
                while (end < text.size() && text[end] != '"') {
                    if (text[end] == '\\' && end + 1 < text.size()) {
                        ++end;
                        token += text[end] == 'n' ? '\n' : text[end];
                    } else {
                        token += text[end];
                    }
                    ++end;
                }
                tokens.push_back(token);
                i = end + 1;
            } else {
                size_t end = i;
                while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
                tokens.push_back(text.substr(i, end - i));
                i = end;
            }
        }
        return tokens;
    }

    void AddSourceLine(const std::string& text) {
        uint32_t position = 0;
        for (unsigned char c : m_out.source) {
            if ((c & 0xC0) != 0x80) ++position;
        }
        if (!m_out.source.empty()) {
            m_out.source += '\n';
            ++position;
        }
        m_out.source += text;
        m_out.debugPairs.push_back(Offset());
        m_out.debugPairs.push_back(position);
    }

    void AssembleLine(std::string line) {
        if (!line.empty() && line[0] == '>') {
            AddSourceLine(line.size() > 1 && line[1] == ' ' ? line.substr(2) : line.substr(1));
            return;
        }
        bool inText = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') inText = !inText;
            if (line[i] == ';' && !inText) {
                line.resize(i);
                break;
            }
        }
        std::vector<std::string> tokens = Tokens(line);
        if (tokens.empty()) return;
        if (tokens[0].back() == ':') {
            const std::string label = tokens[0].substr(0, tokens[0].size() - 1);
            if (!m_labels.emplace(label, Offset()).second) Fail("label " + label + " defined twice");
            tokens.erase(tokens.begin());
            if (tokens.empty()) return;
        }
        AssembleInstruction(tokens);
    }

    static uint32_t TypeCode(const std::string& name, bool* ok) {
        for (const AsmTypeName& type : kAsmTypes) {
            if (name == type.name) {
                *ok = true;
                return type.code;
            }
        }
        *ok = false;
        return 0;
    }

    int64_t Integer(const std::string& text) const {
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 0);
        if (text.empty() || *end != '\0') Fail("not an integer: " + text);
        return value;
    }

    uint32_t StringIndex(const std::string& text) {
        for (size_t i = 0; i < m_game.strings.size(); ++i) {
            if (m_game.strings[i] == text) return static_cast<uint32_t>(i);
        }
        m_game.strings.push_back(text);
        return static_cast<uint32_t>(m_game.strings.size() - 1);
    }

    // The VARI kind a variable named through an instance is defined with.
    static int32_t VariableKindOf(int32_t instance) {
        if (instance == -5 || instance == -16) return instance;
        if (instance == -7) return -6;
        return -1;
    }

    uint32_t VariableIndex(const std::string& name, int32_t kind) {
        uint32_t sameSpace = 0;
        for (size_t i = 0; i < m_game.variables.size(); ++i) {
            const VariableDesc& variable = m_game.variables[i];
            if (variable.name == name && variable.kind == kind) return static_cast<uint32_t>(i);
            if ((variable.kind == -6) == (kind == -6)) ++sameSpace;
        }
        m_game.variables.push_back({name, kind, static_cast<int32_t>(sameSpace)});
        if (kind == -6) {
            ++m_game.variableCounts.locals;
        } else if (kind == -5) {
            ++m_game.variableCounts.globals;
        } else {
            ++m_game.variableCounts.instances;
        }
        return static_cast<uint32_t>(m_game.variables.size() - 1);
    }

    int32_t InstanceNumber(const std::string& where) const {
        for (const AsmInstanceName& entry : kAsmInstances) {
            if (where == entry.name) return entry.instance;
        }
        return static_cast<int32_t>(Integer(where));
    }

    // The variable word for an operand; records the reference of a name.
    uint32_t VariableOperand(const std::string& text, uint32_t instructionOffset, int32_t* instance) {
        std::string rest = text;
        uint32_t flags = 0;
        if (!rest.empty() && rest[0] == '*') {
            flags |= 1u << 28;
            rest.erase(0, 1);
        }
        if (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "[]") == 0) {
            rest.resize(rest.size() - 2);
        } else {
            flags |= 1u << 31;
        }
        const size_t dot = rest.find('.');
        if (dot == std::string::npos) Fail("variable operand without instance: " + text);
        const std::string where = rest.substr(0, dot);
        const std::string name = rest.substr(dot + 1);
        if (where == "stack") {
            *instance = -1;
        } else {
            flags |= 1u << 29;
            *instance = InstanceNumber(where);
        }
        if (!name.empty() && name[0] == '#') {
            return flags | (static_cast<uint32_t>(Integer(name.substr(1))) & 0x07FFFFFFu);
        }
        if (name == "" || name.find_first_of(" \t") != std::string::npos) Fail("bad variable name " + name);
        if (*instance == -7) m_locals.emplace(name, 0);
        if (m_options.variableId) {
            return flags | (static_cast<uint32_t>(m_options.variableId(name, *instance)) & 0x07FFFFFFu);
        }
        const uint32_t index = VariableIndex(name, VariableKindOf(*instance));
        m_out.variableRefs.push_back({index, instructionOffset});
        return flags;
    }

    uint32_t FunctionOperand(const std::string& name, uint32_t instructionOffset) {
        if (!name.empty() && name[0] == '#') return static_cast<uint32_t>(Integer(name.substr(1)));
        if (m_options.functionId) return static_cast<uint32_t>(m_options.functionId(name));
        uint32_t index = 0;
        while (index < m_game.functions.size() && m_game.functions[index] != name) ++index;
        if (index == m_game.functions.size()) m_game.functions.push_back(name);
        m_out.functionRefs.push_back({index, instructionOffset});
        return 0;
    }

    void BranchTo(uint32_t word, const std::string& label) {
        m_fixups.push_back({Offset(), label, m_line, false});
        Emit(word);
    }

    static uint32_t ComparisonKind(const std::string& text, bool* ok) {
        static const std::map<std::string, uint32_t> kinds = {{"lt", 1}, {"le", 2}, {"eq", 3},
                                                              {"ne", 4}, {"ge", 5}, {"gt", 6}};
        auto found = kinds.find(text);
        *ok = found != kinds.end();
        return *ok ? found->second : 0;
    }

    void AssembleInstruction(const std::vector<std::string>& tokens) {
        if (tokens[0] == "word") {
            if (tokens.size() != 2) Fail("word takes one value");
            Emit(static_cast<uint32_t>(Integer(tokens[1])));
            return;
        }
        // Mnemonic and type suffixes.
        std::vector<std::string> parts;
        std::stringstream split(tokens[0]);
        for (std::string part; std::getline(split, part, '.');) parts.push_back(part);
        const AsmMnemonic* mnemonic = nullptr;
        for (const AsmMnemonic& entry : kAsmMnemonics) {
            if (parts[0] == entry.name) mnemonic = &entry;
        }
        if (mnemonic == nullptr) Fail("unknown mnemonic " + parts[0]);
        if (parts.size() > 3) Fail("too many type suffixes");
        uint32_t type1 = 15, type2 = 0;
        bool ok = true;
        if (parts.size() > 1) type1 = TypeCode(parts[1], &ok);
        if (!ok) Fail("unknown type " + parts[1]);
        if (parts.size() > 2) type2 = TypeCode(parts[2], &ok);
        if (!ok) Fail("unknown type " + parts[2]);
        std::vector<std::string> operands(tokens.begin() + 1, tokens.end());
        uint32_t mode = 0;
        if (!operands.empty() && operands.back().rfind("mode=", 0) == 0) {
            mode = static_cast<uint32_t>(Integer(operands.back().substr(5))) & 15u;
            operands.pop_back();
        }
        const uint32_t at = Offset();
        const uint32_t op = mnemonic->opcode;
        const uint32_t base = (op << 24) | (type2 << 20) | (type1 << 16);
        const std::string name = mnemonic->name;
        auto need = [&](size_t n) {
            if (operands.size() != n) Fail(name + " takes " + std::to_string(n) + " operand(s)");
        };

        if (name == "b" || name == "bt" || name == "bf") {
            need(1);
            BranchTo(op << 24, operands[0]);
        } else if (name == "pushenv") {
            if (operands.size() == 2 && operands[0] == "obj") {
                BranchTo((op << 24) | (1u << 23), operands[1]);
            } else {
                need(1);
                BranchTo(op << 24, operands[0]);
            }
        } else if (name == "popenv") {
            need(1);
            if (operands[0] == "exit") {
                Emit((op << 24) | 0x00F00000u);
            } else {
                BranchTo(op << 24, operands[0]);
            }
        } else if (name == "push" || name == "pushloc" || name == "pushglb" || name == "pushbltn") {
            need(1);
            AssemblePush(base, type1, operands[0], at);
        } else if (name == "pushim") {
            need(1);
            Emit(base | (static_cast<uint32_t>(Integer(operands[0])) & 0xFFFFu));
        } else if (name == "pushv" || (name == "popv" && type1 != 15)) {
            // No extended operand: the variable word counts as -1, the instance is immediate.
            need(1);
            Emit(base | (static_cast<uint32_t>(InstanceNumber(operands[0])) & 0xFFFFu));
        } else if (name == "pop" || name == "popv") {
            if (type1 == 15) {
                // Swap form: pop.e.<type> k shift.
                need(2);
                Emit(base | ((static_cast<uint32_t>(Integer(operands[1])) & 0xFF) << 8) |
                     (static_cast<uint32_t>(Integer(operands[0])) & 0xFF));
                return;
            }
            need(1);
            int32_t instance = 0;
            const uint32_t variable = VariableOperand(operands[0], at, &instance);
            Emit(base | (static_cast<uint32_t>(instance) & 0xFFFFu));
            Emit(variable);
        } else if (name == "call") {
            need(2);
            Emit(base | (static_cast<uint32_t>(Integer(operands[1])) & 0xFFFFu));
            Emit(FunctionOperand(operands[0], at));
        } else if (name == "callv") {
            need(1);
            Emit(base | (static_cast<uint32_t>(Integer(operands[0])) & 0xFFFFu));
        } else if (name == "set") {
            need(1);
            uint32_t kind = ComparisonKind(operands[0], &ok);
            if (!ok) kind = static_cast<uint32_t>(Integer(operands[0])) & 15u;
            Emit(base | (kind << 8));
        } else if (name == "dup") {
            if (operands.size() == 3 && operands[0] == "swap") {
                const uint32_t g = static_cast<uint32_t>(Integer(operands[1])) & 0x7FF;
                const uint32_t e = static_cast<uint32_t>(Integer(operands[2])) & 0xF;
                Emit(base | 0x8000u | (e << 11) | g);
            } else {
                need(1);
                Emit(base | (static_cast<uint32_t>(Integer(operands[0])) & 0x7FFFu));
            }
        } else if (name == "break") {
            need(1);
            Emit(base | (static_cast<uint32_t>(Integer(operands[0])) & 0xFFFFu));
        } else {
            // Operators, conv, popz, ret, exit: no operands beyond the mode.
            need(0);
            Emit(base | (mode << 8));
        }
    }

    void AssemblePush(uint32_t base, uint32_t type1, const std::string& operand, uint32_t at) {
        const uint32_t op = base >> 24;
        if (op != 0xC0 || type1 == 5) {
            int32_t instance = 0;
            const uint32_t variable = VariableOperand(operand, at, &instance);
            Emit(base | (static_cast<uint32_t>(instance) & 0xFFFFu));
            Emit(variable);
            return;
        }
        switch (type1) {
            case 0: {
                const double value = std::strtod(operand.c_str(), nullptr);
                uint64_t bits;
                std::memcpy(&bits, &value, 8);
                Emit(base);
                Emit64(bits);
                break;
            }
            case 1: {
                const float value = std::strtof(operand.c_str(), nullptr);
                uint32_t bits;
                std::memcpy(&bits, &value, 4);
                Emit(base);
                Emit(bits);
                break;
            }
            case 2:
            case 4:
                Emit(base);
                if (!operand.empty() && operand[0] == '@') {
                    m_fixups.push_back({Offset(), operand.substr(1), m_line, true});
                    Emit(0);
                } else {
                    Emit(static_cast<uint32_t>(Integer(operand)));
                }
                break;
            case 3:
                Emit(base);
                Emit64(static_cast<uint64_t>(Integer(operand)));
                break;
            case 6:
            case 7:
                if (operand.empty() || operand[0] != '"') Fail("a string operand is quoted");
                Emit(base);
                Emit(type1 == 6 ? StringIndex(operand.substr(1)) : static_cast<uint32_t>(Integer(operand.substr(1))));
                break;
            case 15:
                Emit(base | (static_cast<uint32_t>(Integer(operand)) & 0xFFFFu));
                break;
            default:
                Fail("push of this type takes no operand");
        }
    }

    GameDataDescription& m_game;
    const AssembleOptions& m_options;
    AssembledCode m_out;
    std::map<std::string, uint32_t> m_labels;
    std::map<std::string, int> m_locals;
    std::vector<AsmFixup> m_fixups;
    int m_line = 0;
};

}  // namespace

AssembledCode DataFile_Assemble(const std::string& listing, GameDataDescription& game,
                                const AssembleOptions& options) {
    return Assembler(game, options).Run(listing);
}

CodeEntryDesc DataFile_AssembleEntry(const std::string& name, const std::string& listing,
                                     GameDataDescription& game, uint16_t argumentWord) {
    AssembledCode assembled = DataFile_Assemble(listing, game);
    CodeEntryDesc entry;
    entry.name = name;
    entry.bytecode = std::move(assembled.bytecode);
    entry.variableRefs = std::move(assembled.variableRefs);
    entry.functionRefs = std::move(assembled.functionRefs);
    entry.localCount = assembled.localCount;
    entry.argumentWord = argumentWord;
    return entry;
}

}  // namespace datafile
