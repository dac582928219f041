// Assembler of interpreter bytecode from a text listing, so that tests, benchmarks and the demo
// can write code entries without hand-encoding words.
//
// One instruction per line: a mnemonic with its type suffixes (type1 first, then type2), then
// its operands. ';' starts a comment; "name:" defines a label; a line starting with '>' is a
// line of the code's source text: it is appended to the source and a debug pair {offset of the
// next instruction, source position of the line} is recorded (positions count code points).
//
//   Types:  d double, f float, i int32, l int64, b bool, v variable, s string, ds debugger
//           string, del delete, u undefined, e immediate.
//   push.i @label pushes the label's byte offset (try targets).
//   push.d 1.5 | push.i 7 | push.l 9 | push.b 1 | push.s "text" | push.e -3 | push.v self.x
//   pushim 5 (push.i of the immediate)  pushloc local.n  pushglb global.n  pushbltn #12
//   pop.v.i self.x (type1 the target form, type2 the value)  popv.v.v self.x
//   add.i.d (type1 the right operand, type2 the left) and the other operators; mode=N sets bits
//   8-11; set.d.d lt|le|eq|ne|ge|gt|N; conv.i.d; dup.i 0 | dup.i swap 1 2; popz.v
//   call.i name argc (a function reference) | call.i #id argc | callv.v argc
//   b label | bt label | bf label | ret.v | exit.i | pushenv label | pushenv obj label |
//   popenv label | popenv exit | break.e -1 | word 0x12345678 (a raw word)
//
// Variable operands: [*]instance.name[[]] — instance is self, other, all, noone, global,
// builtin, local, localorself, target, keyed, scope, enclosing, argpos, placeholder, args,
// static, an object index, or "stack" (popped from the stack); "[]" pops an array index; '*'
// marks a nested write. The name is a variable name or "#id" for a raw id. A name becomes a
// variable reference of the description (a variable of the instance's kind is added when
// missing) unless the options resolve it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datafile/DataFile.h"

namespace datafile {

struct AssembleOptions {
    // Resolve names to ids at assembly time (tests that build code entries directly). Unset:
    // names become references of the description and the loader patches them.
    std::function<int32_t(const std::string& name, int32_t instance)> variableId;
    std::function<int32_t(const std::string& name)> functionId;
};

struct AssembledCode {
    std::vector<uint8_t> bytecode;
    std::vector<VariableRef> variableRefs;
    std::vector<FunctionRef> functionRefs;
    std::vector<uint32_t> debugPairs;  // {bytecode offset, source position} pairs
    std::string source;                // the '>' lines joined with newlines
    uint16_t localCount = 0;           // distinct locals named
};

// Assembles a listing. Strings, variables and functions it names are added to `game` (when the
// options do not resolve them). Throws WriteError naming the line for a malformed listing.
AssembledCode DataFile_Assemble(const std::string& listing, GameDataDescription& game,
                                const AssembleOptions& options = {});

// A code entry of the description from a listing: bytecode, references and local count.
CodeEntryDesc DataFile_AssembleEntry(const std::string& name, const std::string& listing,
                                     GameDataDescription& game, uint16_t argumentWord = 0);

}  // namespace datafile
