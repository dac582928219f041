// Writer of game-data files ("data.win") and of their debug files (".qkdebug").
//
// A GameDataDescription holds the game's tables in memory; DataFile_Build lays them out as the
// engine's loader reads them and returns the file's bytes. Every offset, count and version
// field is computed here, so tests describe what they need and never hand-write offsets.
//
// Layout decisions this writer makes (the loader reads the same):
// - Container: "FORM", the size of the rest, then chunks {tag, size, data}. Chunk order is
//   GEN8, OPTN, SPRT, SCPT, FONT, GLOB, GMEN, TPAG, CODE, VARI, FUNC, PATH, TMLN, OBJT, SEQN, ACRV, ROOM,
//   SOND, AGRP,
//   AUDO, STRG, TXTR, TGIN, EMBI (the header first, the texture-page items before the texture
//   pages, the code before what names it and the sounds and groups before their audio data; the
//   rest follows the engine's asset tools),
//   unless `chunkOrder` says otherwise. Extra raw chunks go where `extraChunks` puts them.
// - Texts: every text is stored once in the STRG chunk as a record {u32 length, bytes, NUL}.
//   STRG's table lists the offsets of the records themselves (the length word); every other
//   text offset in the file points at a record's first text byte (record + 4). STRG lists the
//   description's `strings` first, at their indices, then every other text of the file.
// - Header: fields are written only for the bytecode versions that read them, so the room
//   order can start where its version says (word 9, 25, 26, 28, 30, 31 or 32). For versions
//   up to 7 the room order's count shares word 9 with the last word of the 16-byte block
//   after the game id, and its indices would overlap the game name: such headers are written
//   with an empty room order and that word 0. From version 14 on, ten zero words and the game
//   speed follow the room order. Words 12-14 and 25 (where unused) are 0.
// - SCPT: u32 count, then count offsets of records {u32 name offset, s32 code index}.
// - GLOB, GMEN: u32 count, then count s32 code ids.
// - CODE, newer formats (version >= 15): u32 count, offsets of 20-byte records, then the
//   bytecode of every entry (4-byte aligned), then the records {name, length, u16 local count,
//   u16 argument word, s32 bytecode position relative to the record's byte 12, u32 block
//   offset}. An entry that shares another entry's body points at that entry's bytecode with
//   its length and has the block offset of its own code inside it.
//   Older formats: u32 count, offsets, then records {name, length, bytecode}.
// - VARI, newer formats: three counts, 20-byte entries {name, kind, index, reference count,
//   first reference}, then a 20-byte entry of zeros that ends the list. A local variable has
//   kind -6 and its local index. Older formats: 12-byte entries {name, count, first}.
// - FUNC: newer formats: u32 count, 12-byte entries {name, count, first}, then the
//   code-locals table; older formats: 12-byte entries only.
// - Reference chains run through the bytecode in file order. A variable reference names an
//   instruction; the word after it holds the distance to the next reference in its low 28
//   bits (29 in older formats) under the instruction's own top 4 (3) bits. A function
//   reference names an instruction too: newer formats chain the word after it (the chain
//   offset is instruction + 4), older formats chain the instruction (patched at + 4).
//   Distances must be below 2^27.
// - TPAG: u32 count, offsets, then 22-byte items (eleven s16, the page number at byte 20).
// - TXTR: u32 count, offsets of page entries ({flags, extra, image offset} in version-2 games,
//   else {flags, image offset}), then each image (4-byte aligned) inside the chunk.
// - TGIN and EMBI (written when the description has texture groups or embedded images): see
//   DataFile_TextureGroup.h.
// - OBJT and TMLN (written when the description has objects or timelines, after FUNC so that
//   their handlers find the code entries): see DataFile_ObjectDesc.h.
// - SHDR (written when the description has shaders): see DataFile_Shader.h.
// - SOND, AGRP and AUDO (written when the description has sounds, groups or audio entries):
//   see DataFile_Sound.h. The engine reads AGRP only when the options carry flag 0x4.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/datafile/DataFile_Background.h"
#include "tools/datafile/DataFile_Font.h"
#include "tools/datafile/DataFile_ObjectDesc.h"
#include "tools/datafile/DataFile_Extension.h"
#include "tools/datafile/DataFile_Path.h"
#include "tools/datafile/DataFile_Room.h"
#include "tools/datafile/DataFile_Sequence.h"
#include "tools/datafile/DataFile_Shader.h"
#include "tools/datafile/DataFile_TextureGroup.h"
#include "tools/datafile/DataFile_Sprite.h"
#include "tools/datafile/DataFile_Sound.h"
#include "tools/datafile/DataFile_Tags.h"

namespace datafile {

// Thrown for a description the format cannot hold.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HeaderDesc {
    std::string tag = "GEN8";            // "GEN8", "GEN7" or "GENL"
    uint8_t debuggerDisabled = 1;
    uint8_t bytecodeVersion = 17;
    std::optional<std::string> configName;  // none: offset 0 ("Default")
    uint32_t lastInstanceId = 100000;
    uint32_t lastTileId = 10000000;
    uint32_t gameId = 0;
    std::array<uint8_t, 16> gameIdBlock{};  // the 16 bytes after the game id
    std::string gameName = "game";
    uint32_t majorVersion = 2;
    uint32_t windowWidth = 640;
    uint32_t windowHeight = 480;
    uint32_t optionFlags = 0;
    uint32_t word18 = 0;
    std::array<uint8_t, 16> words19To22{};
    uint32_t word23 = 0;
    uint32_t word24 = 0;
    uint64_t value26 = 0;
    uint64_t functionCategories = ~0ull;
    uint32_t storeAppId = 0;
    uint32_t word31 = 0;
    std::vector<int32_t> roomOrder;
    float gameSpeed = 60.0f;
};

struct OptionsDesc {
    bool newerLayout = true;
    uint32_t layoutVersion = 2;  // newer layout only
    // Flag bits of the newer layout; the older layout writes each as its own word.
    uint64_t flags = 0x10 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x10000 | 0x40000;
    int32_t integerOption16 = 100;
    uint32_t windowColour = 0xFFFFFF;
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    int32_t integerOption36 = 0;
    int32_t integerOption40 = 0;
    std::optional<std::string> text52;
    uint32_t option56 = 1;
    std::vector<std::pair<std::string, std::string>> constants;  // {name, value}
};

struct VariableRef {
    uint32_t variable;     // index into GameDataDescription::variables
    uint32_t instruction;  // byte position of the referring instruction in the entry's bytecode
};

struct FunctionRef {
    uint32_t function;     // index into GameDataDescription::functions
    uint32_t instruction;  // byte position of the calling instruction in the entry's bytecode
};

struct CodeEntryDesc {
    std::string name;
    std::vector<uint8_t> bytecode;  // whole instructions; length a multiple of 4
    uint16_t localCount = 0;
    uint16_t argumentWord = 0;
    // Newer formats: an entry whose code lies inside another entry's body names that entry
    // (its bytecode stays empty) and the offset of its code inside the body.
    int32_t sharesBodyOf = -1;
    uint32_t blockOffset = 0;
    std::vector<VariableRef> variableRefs;
    std::vector<FunctionRef> functionRefs;
    bool empty = false;  // an empty slot of the chunk (offset 0)
};

struct VariableDesc {
    std::string name;
    int32_t kind = -1;  // instance kind (-1 self, -5 global, -6 local, -16 static, ...)
    int32_t index = 0;  // the variable's index; a local's index among the locals
};

struct VariableCounts {
    uint32_t globals = 0;
    uint32_t instances = 0;
    uint32_t locals = 0;
};

struct CodeLocalsDesc {
    std::string codeName;
    std::vector<std::pair<uint32_t, std::string>> locals;  // {local index, name}
};

struct ScriptDesc {
    std::string name;
    int32_t codeIndex = 0;
    bool empty = false;  // an empty slot (offset 0)
};

struct TexturePageItemDesc {
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t xOffset = 0, yOffset = 0, cropWidth = 0, cropHeight = 0;
    int16_t frameWidth = 0, frameHeight = 0;
    int16_t page = 0;
};

struct TexturePageDesc {
    uint32_t flags = 0;
    uint32_t extra = 0;          // version-2 games only
    std::vector<uint8_t> image;  // encoded image; empty: offset 0 (no image)
};

// A chunk written as given: goes before the first chunk tagged `before` (at the end when
// `before` is empty or not in the file).
struct RawChunk {
    std::string tag;
    std::vector<uint8_t> data;
    std::string before;
};

struct GameDataDescription {
    HeaderDesc header;
    std::optional<OptionsDesc> options = OptionsDesc{};
    std::vector<std::string> strings;  // STRG entries at these indices
    std::vector<CodeEntryDesc> code;
    bool writeCode = true;             // CODE, VARI and FUNC are written
    VariableCounts variableCounts;
    std::vector<VariableDesc> variables;
    std::vector<std::string> functions;
    std::vector<CodeLocalsDesc> codeLocals;
    std::vector<ScriptDesc> scripts;
    std::optional<std::vector<int32_t>> globalInitCodes = std::vector<int32_t>{};
    std::optional<std::vector<int32_t>> gameEndCodes = std::vector<int32_t>{};
    std::vector<TexturePageItemDesc> texturePageItems;
    std::vector<TexturePageDesc> texturePages;
    bool writeTextures = true;         // TPAG and TXTR are written
    std::vector<SpriteDesc> sprites;      // SPRT, when not empty (see DataFile_Sprite.h)
    std::vector<BackgroundDesc> backgrounds;  // BGND, when not empty (see DataFile_Background.h)
    std::vector<FontDesc> fonts;          // FONT, when not empty (see DataFile_Font.h)
    std::vector<PathDesc> paths;          // PATH, when not empty (see DataFile_Path.h)
    std::vector<ExtensionPackageDesc> extensions;  // EXTN, when not empty (see DataFile_Extension.h)
    std::vector<TimeLineDesc> timeLines;  // TMLN, when not empty
    std::vector<ObjectDesc> objects;      // OBJT, when not empty
    std::vector<SequenceDesc> sequences;  // SEQN, when not empty (see DataFile_Sequence.h)
    std::vector<CurveDesc> animCurves;    // ACRV, when not empty
    std::vector<RoomDesc> rooms;          // ROOM, when not empty (see DataFile_Room.h)
    std::vector<TextureGroupDesc> textureGroups;  // TGIN, when not empty (see DataFile_TextureGroup.h)
    uint32_t textureGroupVersion = 1;
    std::vector<EmbeddedImageDesc> embeddedImages;  // EMBI, when not empty
    uint32_t embeddedImageVersion = 1;
    std::vector<ShaderDesc> shaders;      // SHDR, when not empty (see DataFile_Shader.h)
    std::vector<SoundDesc> sounds;        // SOND, when not empty (see DataFile_Sound.h)
    std::vector<std::string> audioGroups; // AGRP, when not empty
    std::vector<AudioEntry> audio;        // AUDO, when not empty
    std::optional<TagsDesc> tags;                 // TAGS, when set (see DataFile_Tags.h)
    std::optional<LanguageTableDesc> languages;   // LANG, when set
    std::vector<RawChunk> extraChunks;
    std::vector<std::string> chunkOrder;  // empty: the default order
};

// Builds the whole file. Throws WriteError for a description the format cannot hold.
std::vector<uint8_t> DataFile_Build(const GameDataDescription& description);

// Newer code formats start at this bytecode version.
constexpr uint8_t kNewerCodeFormatVersion = 15;
// First header word of the room order for a bytecode version.
uint32_t DataFile_RoomOrderWord(uint32_t bytecodeVersion);

// An encoded "RAW " image of 32-bit pixels (kind 0), filled with one colour.
std::vector<uint8_t> DataFile_RawImage(uint32_t width, uint32_t height, uint32_t colour);

// The debug file beside a game-data file.
struct DebugFileDescription {
    std::vector<int32_t> blockOfCode;            // DBGI: debug-block number of each code index
    std::vector<std::vector<uint32_t>> blocks;   // DBGI: each block's words (empty: offset 0)
    std::vector<std::optional<std::string>> sources;    // SCPT: each code entry's source
    std::vector<std::optional<std::string>> instances;  // INST: each instance's display name
};
std::vector<uint8_t> DataFile_BuildDebug(const DebugFileDescription& description);

// Where a chunk lies in a built file.
struct ChunkLocation {
    uint32_t offset = 0;  // of the chunk's data
    uint32_t size = 0;
};
// The first chunk with the tag, or none.
std::optional<ChunkLocation> DataFile_FindChunk(const std::vector<uint8_t>& file, const char* tag);
// Little-endian word access for tests that damage a built file.
uint32_t DataFile_ReadU32(const std::vector<uint8_t>& file, uint32_t offset);
void DataFile_WriteU32(std::vector<uint8_t>& file, uint32_t offset, uint32_t value);

}  // namespace datafile
