#include <algorithm>
#include <cstring>
#include <set>

#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Builder.h"
#include "tools/datafile/DataFile_Objects.h"

namespace datafile {

using detail::ChunkData;
using detail::StringPool;

namespace {

const std::vector<std::string> kDefaultOrder = {"GEN8", "GEN7", "GENL", "OPTN", "SPRT", "BGND", "SCPT", "FONT", "GLOB",
                                                "GMEN", "TPAG", "CODE", "VARI", "FUNC", "PATH", "EXTN", "TMLN",
                                                "OBJT", "SEQN", "ACRV", "ROOM", "SOND", "AGRP", "AUDO", "STRG",
                                                "TXTR", "TGIN", "EMBI", "SHDR", "LANG", "TAGS"};

constexpr uint32_t kMinimumHeaderWords = 25;
constexpr uint32_t kZeroWordsBeforeGameSpeed = 10;
constexpr uint32_t kMaxChainDistance = 1u << 27;

// ---- Header ----

ChunkData BuildHeader(const HeaderDesc& header, StringPool& pool) {
    const uint32_t version = header.bytecodeVersion;
    const uint32_t roomWord = DataFile_RoomOrderWord(version);
    const uint32_t rooms = static_cast<uint32_t>(header.roomOrder.size());
    if (version <= 7 && rooms != 0) {
        throw WriteError("bytecode versions up to 7 keep the room order in word 9, over the game name: "
                         "write such headers with an empty room order");
    }
    uint32_t words = std::max(kMinimumHeaderWords, roomWord + 1 + rooms);
    if (version >= 14) words = roomWord + 1 + rooms + kZeroWordsBeforeGameSpeed + 1;

    ChunkData chunk(header.tag);
    chunk.Bytes().assign(size_t{words} * 4, 0);
    chunk.PutU32(0, uint32_t{header.debuggerDisabled} | uint32_t{header.bytecodeVersion} << 8);
    auto word = [&chunk](uint32_t index, uint32_t value) { chunk.PutU32(index * 4, value); };
    word(3, header.lastInstanceId);
    word(4, header.lastTileId);
    word(5, header.gameId);
    std::memcpy(chunk.Bytes().data() + 6 * 4, header.gameIdBlock.data(), 16);
    word(11, header.majorVersion);
    word(15, header.windowWidth);
    word(16, header.windowHeight);
    word(17, header.optionFlags);
    word(18, header.word18);
    std::memcpy(chunk.Bytes().data() + 19 * 4, header.words19To22.data(), 16);
    word(23, header.word23);
    word(24, header.word24);
    if (version >= 11) {
        word(26, static_cast<uint32_t>(header.value26));
        word(27, static_cast<uint32_t>(header.value26 >> 32));
    }
    if (version >= 12) {
        word(28, static_cast<uint32_t>(header.functionCategories));
        word(29, static_cast<uint32_t>(header.functionCategories >> 32));
    }
    if (version >= 13) word(30, header.storeAppId);
    if (version >= 14) word(31, header.word31);
    // The room order goes last: for versions up to 7 its (empty) count is word 9.
    word(roomWord, rooms);
    for (uint32_t i = 0; i < rooms; ++i) word(roomWord + 1 + i, static_cast<uint32_t>(header.roomOrder[i]));
    if (version >= 14) {
        uint32_t speed;
        std::memcpy(&speed, &header.gameSpeed, 4);
        word(roomWord + 1 + rooms + kZeroWordsBeforeGameSpeed, speed);
    }
    if (header.configName) chunk.TextAt(2 * 4, pool, *header.configName);
    chunk.TextAt(10 * 4, pool, header.gameName);
    return chunk;
}

// ---- Options ----

// Byte of each flag option in the older layout, by its newer flag bit.
struct OlderFlag {
    uint32_t byte;
    uint64_t flag;
};
constexpr OlderFlag kOlderFlags[] = {
    {0, 0x1},       {4, 0x2},       {8, 0x4},        {12, 0x8},       {16, 0x10},      {24, 0x20},
    {28, 0x40},     {36, 0x80},     {52, 0x100},     {60, 0x200},     {64, 0x400},     {68, 0x800},
    {72, 0x1000},   {76, 0x2000},   {80, 0x4000},    {88, 0x8000},    {92, 0x10000},   {108, 0x20000},
    {116, 0x40000}, {124, 0x100000}, {128, 0x200000}, {132, 0x400000}, {136, 0x800000},
};

void WriteConstants(ChunkData& chunk, StringPool& pool, const OptionsDesc& options) {
    chunk.U32(static_cast<uint32_t>(options.constants.size()));
    for (const auto& [name, value] : options.constants) {
        chunk.Text(pool, name);
        chunk.Text(pool, value);
    }
}

ChunkData BuildOptions(const OptionsDesc& options, StringPool& pool) {
    ChunkData chunk("OPTN");
    if (options.newerLayout) {
        chunk.S32(-1);
        chunk.U32(options.layoutVersion);
        chunk.U32(static_cast<uint32_t>(options.flags));
        chunk.U32(static_cast<uint32_t>(options.flags >> 32));
        chunk.S32(options.integerOption16);
        chunk.U32(options.windowColour);
        chunk.S32(options.colourDepthCode);
        chunk.S32(options.resolutionCode);
        chunk.S32(options.frequencyCode);
        chunk.S32(options.integerOption36);
        chunk.S32(options.integerOption40);
        chunk.U32(0);
        chunk.U32(0);
        chunk.OptionalText(pool, options.text52);
        chunk.U32(options.option56);
        WriteConstants(chunk, pool, options);
        return chunk;
    }
    chunk.Bytes().assign(140, 0);
    for (const OlderFlag& flag : kOlderFlags) chunk.PutU32(flag.byte, (options.flags & flag.flag) ? 1 : 0);
    chunk.PutU32(20, static_cast<uint32_t>(options.integerOption16));
    chunk.PutU32(32, options.windowColour);
    chunk.PutU32(40, static_cast<uint32_t>(options.colourDepthCode));
    chunk.PutU32(44, static_cast<uint32_t>(options.resolutionCode));
    chunk.PutU32(48, static_cast<uint32_t>(options.frequencyCode));
    chunk.PutU32(56, static_cast<uint32_t>(options.integerOption36));
    chunk.PutU32(84, static_cast<uint32_t>(options.integerOption40));
    chunk.PutU32(112, options.option56);
    if (options.text52) chunk.TextAt(104, pool, *options.text52);
    WriteConstants(chunk, pool, options);
    return chunk;
}

// ---- Scripts and code-id lists ----

ChunkData BuildScripts(const std::vector<ScriptDesc>& scripts, StringPool& pool) {
    ChunkData chunk("SCPT");
    chunk.U32(static_cast<uint32_t>(scripts.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < scripts.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < scripts.size(); ++i) {
        if (scripts[i].empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "SCPT", chunk.Size());
        chunk.Text(pool, scripts[i].name);
        chunk.S32(scripts[i].codeIndex);
    }
    return chunk;
}

ChunkData BuildCodeList(const char* tag, const std::vector<int32_t>& codes) {
    ChunkData chunk(tag);
    chunk.U32(static_cast<uint32_t>(codes.size()));
    for (int32_t code : codes) chunk.S32(code);
    return chunk;
}

// ---- Code, variables and functions ----

struct CodeLayout {
    std::vector<uint32_t> bytecodeStart;  // position of each entry's own bytecode in CODE
};

bool HasOwnBytecode(const CodeEntryDesc& entry) { return !entry.empty && entry.sharesBodyOf < 0; }

const CodeEntryDesc& BodyOwner(const std::vector<CodeEntryDesc>& code, size_t index) {
    const CodeEntryDesc& entry = code[index];
    if (entry.sharesBodyOf < 0) return entry;
    if (static_cast<size_t>(entry.sharesBodyOf) >= code.size() || !HasOwnBytecode(code[entry.sharesBodyOf])) {
        throw WriteError("code entry " + entry.name + " shares the body of an entry without bytecode");
    }
    return code[entry.sharesBodyOf];
}

ChunkData BuildCode(const std::vector<CodeEntryDesc>& code, bool newer, StringPool& pool, CodeLayout& layout) {
    ChunkData chunk("CODE");
    const uint32_t count = static_cast<uint32_t>(code.size());
    chunk.U32(count);
    const uint32_t table = chunk.Size();
    for (uint32_t i = 0; i < count; ++i) chunk.U32(0);
    layout.bytecodeStart.assign(count, 0);
    for (const CodeEntryDesc& entry : code) {
        if (entry.bytecode.size() % 4 != 0) throw WriteError("code entry " + entry.name + ": bytecode is not whole words");
    }
    if (!newer) {
        for (uint32_t i = 0; i < count; ++i) {
            const CodeEntryDesc& entry = code[i];
            if (entry.empty) continue;
            if (entry.sharesBodyOf >= 0) throw WriteError("older code formats cannot share bodies");
            chunk.AddressAt(table + i * 4, "CODE", chunk.Size());
            chunk.Text(pool, entry.name);
            chunk.U32(static_cast<uint32_t>(entry.bytecode.size()));
            layout.bytecodeStart[i] = chunk.Size();
            chunk.Append(entry.bytecode);
        }
        return chunk;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!HasOwnBytecode(code[i])) continue;
        layout.bytecodeStart[i] = chunk.Size();
        chunk.Append(code[i].bytecode);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const CodeEntryDesc& entry = code[i];
        if (entry.empty) continue;
        const CodeEntryDesc& owner = BodyOwner(code, i);
        const uint32_t start = entry.sharesBodyOf < 0 ? layout.bytecodeStart[i] : layout.bytecodeStart[entry.sharesBodyOf];
        const uint32_t record = chunk.Size();
        chunk.AddressAt(table + i * 4, "CODE", record);
        chunk.Text(pool, entry.name);
        chunk.U32(static_cast<uint32_t>(owner.bytecode.size()));
        chunk.U16(entry.localCount);
        chunk.U16(entry.argumentWord);
        chunk.S32(static_cast<int32_t>(int64_t{start} - (int64_t{record} + 12)));
        chunk.U32(entry.sharesBodyOf < 0 ? 0 : entry.blockOffset);
    }
    return chunk;
}

// One reference of a chain: the position in CODE of the word the chain's distance lives in,
// and the distance's position base (where the chain offset points).
struct ChainLink {
    uint32_t chainOffset;  // what the entry or the previous word points at
    uint32_t word;         // the word that holds the distance to the next link
};

// Positions of all references to each target, in file order.
template <typename Ref>
std::vector<std::vector<ChainLink>> CollectChains(const std::vector<CodeEntryDesc>& code, const CodeLayout& layout,
                                                  size_t targets, std::vector<Ref> CodeEntryDesc::*refs,
                                                  uint32_t Ref::*target, bool chainAtOperand,
                                                  std::set<uint32_t>& usedWords) {
    std::vector<std::vector<ChainLink>> chains(targets);
    for (size_t i = 0; i < code.size(); ++i) {
        for (const Ref& ref : code[i].*refs) {
            if (!HasOwnBytecode(code[i]) || uint64_t{ref.instruction} + 8 > code[i].bytecode.size() || ref.instruction % 4) {
                throw WriteError("code entry " + code[i].name + ": a reference lies outside its bytecode");
            }
            if (ref.*target >= targets) throw WriteError("code entry " + code[i].name + ": a reference names no target");
            const uint32_t instruction = layout.bytecodeStart[i] + ref.instruction;
            if (!usedWords.insert(instruction + 4).second) {
                throw WriteError("code entry " + code[i].name + ": two references share one word");
            }
            chains[ref.*target].push_back({chainAtOperand ? instruction + 4 : instruction, instruction + 4});
        }
    }
    for (auto& chain : chains) {
        std::sort(chain.begin(), chain.end(),
                  [](const ChainLink& a, const ChainLink& b) { return a.chainOffset < b.chainOffset; });
    }
    return chains;
}

// Writes the distances of a chain into the bytecode; `keepMask` keeps the word's own top bits.
void WriteChain(ChunkData& code, const std::vector<ChainLink>& chain, uint32_t keepMask) {
    for (size_t i = 0; i < chain.size(); ++i) {
        const uint32_t distance = i + 1 < chain.size() ? chain[i + 1].chainOffset - chain[i].chainOffset : 0;
        if (distance >= kMaxChainDistance) throw WriteError("two references of one chain lie 2^27 bytes or more apart");
        code.PutU32(chain[i].word, (code.GetU32(chain[i].word) & keepMask) | distance);
    }
}

void WriteChainStart(ChunkData& chunk, const std::vector<ChainLink>& chain) {
    chunk.U32(static_cast<uint32_t>(chain.size()));
    if (chain.empty()) {
        chunk.U32(0);
    } else {
        chunk.Address("CODE", chain.front().chainOffset);
    }
}

ChunkData BuildVariables(const GameDataDescription& description, bool newer, StringPool& pool,
                         const std::vector<std::vector<ChainLink>>& chains) {
    ChunkData chunk("VARI");
    if (newer) {
        chunk.U32(description.variableCounts.globals);
        chunk.U32(description.variableCounts.instances);
        chunk.U32(description.variableCounts.locals);
    }
    for (size_t v = 0; v < description.variables.size(); ++v) {
        const VariableDesc& variable = description.variables[v];
        chunk.Text(pool, variable.name);
        if (newer) {
            chunk.S32(variable.kind);
            chunk.S32(variable.index);
        }
        WriteChainStart(chunk, chains[v]);
    }
    if (newer) chunk.Bytes().resize(chunk.Bytes().size() + 20, 0);  // the entry that ends the list
    return chunk;
}

ChunkData BuildFunctions(const GameDataDescription& description, bool newer, StringPool& pool,
                         const std::vector<std::vector<ChainLink>>& chains) {
    ChunkData chunk("FUNC");
    if (newer) chunk.U32(static_cast<uint32_t>(description.functions.size()));
    for (size_t f = 0; f < description.functions.size(); ++f) {
        chunk.Text(pool, description.functions[f]);
        WriteChainStart(chunk, chains[f]);
    }
    if (!newer) {
        if (!description.codeLocals.empty()) throw WriteError("older code formats have no code-locals table");
        return chunk;
    }
    chunk.U32(static_cast<uint32_t>(description.codeLocals.size()));
    for (const CodeLocalsDesc& entry : description.codeLocals) {
        chunk.U32(static_cast<uint32_t>(entry.locals.size()));
        chunk.Text(pool, entry.codeName);
        for (const auto& [index, name] : entry.locals) {
            chunk.U32(index);
            chunk.Text(pool, name);
        }
    }
    return chunk;
}

// ---- Textures ----

ChunkData BuildTexturePageItems(const std::vector<TexturePageItemDesc>& items) {
    ChunkData chunk("TPAG");
    chunk.U32(static_cast<uint32_t>(items.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < items.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < items.size(); ++i) {
        const TexturePageItemDesc& item = items[i];
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "TPAG", chunk.Size());
        for (int16_t field : {item.x, item.y, item.width, item.height, item.xOffset, item.yOffset, item.cropWidth,
                              item.cropHeight, item.frameWidth, item.frameHeight, item.page}) {
            chunk.S16(field);
        }
    }
    chunk.Align4();
    return chunk;
}

ChunkData BuildTexturePages(const std::vector<TexturePageDesc>& pages, bool version2) {
    ChunkData chunk("TXTR");
    chunk.U32(static_cast<uint32_t>(pages.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < pages.size(); ++i) chunk.U32(0);
    std::vector<uint32_t> imageFields(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "TXTR", chunk.Size());
        chunk.U32(pages[i].flags);
        if (version2) chunk.U32(pages[i].extra);
        imageFields[i] = chunk.Size();
        chunk.U32(0);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].image.empty()) continue;
        chunk.AddressAt(imageFields[i], "TXTR", chunk.Size());
        chunk.Append(pages[i].image);
        chunk.Align4();
    }
    return chunk;
}

// ---- Strings ----

ChunkData BuildStrings(const std::vector<std::string>& listed, StringPool& pool, std::vector<uint32_t>& textOffsets) {
    std::vector<uint32_t> order;
    std::set<uint32_t> seen;
    for (const std::string& text : listed) {
        const uint32_t id = pool.Add(text);
        order.push_back(id);
        seen.insert(id);
    }
    for (uint32_t id = 0; id < pool.Texts().size(); ++id) {
        if (!seen.count(id)) order.push_back(id);
    }
    ChunkData chunk("STRG");
    chunk.U32(static_cast<uint32_t>(order.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < order.size(); ++i) chunk.U32(0);
    std::vector<uint32_t> records(pool.Texts().size());
    for (uint32_t id = 0; id < pool.Texts().size(); ++id) {
        const std::string& text = pool.Texts()[id];
        records[id] = chunk.Size();
        chunk.U32(static_cast<uint32_t>(text.size()));
        chunk.Append(std::vector<uint8_t>(text.begin(), text.end()));
        chunk.Bytes().push_back(0);
        chunk.Align4();
    }
    for (size_t i = 0; i < order.size(); ++i) chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "STRG", records[order[i]]);
    textOffsets.resize(records.size());
    for (size_t id = 0; id < records.size(); ++id) textOffsets[id] = records[id] + 4;
    return chunk;
}

std::vector<const ChunkData*> Arrange(const std::vector<ChunkData>& built, const GameDataDescription& description,
                                      std::vector<ChunkData>& extra) {
    const std::vector<std::string>& order = description.chunkOrder.empty() ? kDefaultOrder : description.chunkOrder;
    std::vector<const ChunkData*> arranged;
    for (const std::string& tag : order) {
        for (const ChunkData& chunk : built) {
            if (chunk.Tag() == tag) arranged.push_back(&chunk);
        }
    }
    for (const RawChunk& raw : description.extraChunks) {
        extra.emplace_back(raw.tag);
        extra.back().MarkRaw();
        extra.back().Append(raw.data);
    }
    for (size_t i = 0; i < description.extraChunks.size(); ++i) {
        const std::string& before = description.extraChunks[i].before;
        auto at = std::find_if(arranged.begin(), arranged.end(),
                               [&](const ChunkData* chunk) { return !before.empty() && chunk->Tag() == before; });
        arranged.insert(at, &extra[i]);
    }
    return arranged;
}

}  // namespace

uint32_t DataFile_RoomOrderWord(uint32_t version) {
    if (version <= 7) return 9;
    if (version <= 9) return 25;
    if (version == 10) return 26;
    if (version == 11) return 28;
    if (version == 12) return 30;
    if (version == 13) return 31;
    return 32;
}

std::vector<uint8_t> DataFile_Build(const GameDataDescription& description) {
    StringPool pool;
    const bool newer = description.header.bytecodeVersion >= kNewerCodeFormatVersion;
    const bool version2 = description.header.majorVersion >= 2;
    std::vector<ChunkData> built;
    built.reserve(16);
    built.push_back(BuildHeader(description.header, pool));
    if (description.options) built.push_back(BuildOptions(*description.options, pool));
    if (!description.scripts.empty()) built.push_back(BuildScripts(description.scripts, pool));
    if (description.globalInitCodes) built.push_back(BuildCodeList("GLOB", *description.globalInitCodes));
    if (description.gameEndCodes) built.push_back(BuildCodeList("GMEN", *description.gameEndCodes));
    if (!description.rooms.empty()) {
        built.push_back(detail::BuildRooms(description.rooms, description.header.bytecodeVersion, pool));
    }
    if (description.writeTextures) built.push_back(BuildTexturePageItems(description.texturePageItems));
    if (description.writeCode) {
        CodeLayout layout;
        ChunkData code = BuildCode(description.code, newer, pool, layout);
        std::set<uint32_t> usedWords;
        const auto variableChains = CollectChains(description.code, layout, description.variables.size(),
                                                  &CodeEntryDesc::variableRefs, &VariableRef::variable, false, usedWords);
        const auto functionChains = CollectChains(description.code, layout, description.functions.size(),
                                                  &CodeEntryDesc::functionRefs, &FunctionRef::function, newer, usedWords);
        for (const auto& chain : variableChains) WriteChain(code, chain, newer ? 0xF0000000u : 0xE0000000u);
        for (const auto& chain : functionChains) WriteChain(code, chain, 0);
        built.push_back(std::move(code));
        built.push_back(BuildVariables(description, newer, pool, variableChains));
        built.push_back(BuildFunctions(description, newer, pool, functionChains));
    }
    if (!description.sprites.empty()) {
        built.push_back(detail::BuildSprites(description.sprites, version2, description.texturePageItems.size(), pool));
    }
    if (!description.backgrounds.empty()) {
        built.push_back(detail::BuildBackgrounds(description.backgrounds, description.texturePageItems.size(), pool));
    }
    if (!description.fonts.empty()) {
        built.push_back(detail::BuildFonts(description.fonts, description.header.bytecodeVersion,
                                           description.texturePageItems.size(), pool));
    }
    if (!description.paths.empty()) built.push_back(detail::BuildPaths(description.paths, pool));
    if (!description.extensions.empty()) built.push_back(detail::BuildExtensions(description.extensions, pool));
    if (!description.timeLines.empty()) {
        built.push_back(detail::BuildTimeLines(description.timeLines, pool));
    }
    if (!description.objects.empty()) {
        const uint32_t version = description.header.bytecodeVersion;
        built.push_back(detail::BuildObjects(description.objects, version, pool));
    }
    if (!description.sequences.empty()) built.push_back(detail::BuildSequences(description.sequences, pool));
    if (!description.animCurves.empty()) built.push_back(detail::BuildAnimCurves(description.animCurves, pool));
    if (!description.sounds.empty()) built.push_back(detail::BuildSounds(description.sounds, pool));
    if (!description.audioGroups.empty()) built.push_back(detail::BuildAudioGroups(description.audioGroups, pool));
    if (!description.audio.empty()) built.push_back(detail::BuildAudio(description.audio));
    if (description.writeTextures) built.push_back(BuildTexturePages(description.texturePages, version2));
    if (!description.textureGroups.empty()) {
        built.push_back(detail::BuildTextureGroups(description.textureGroups, description.textureGroupVersion, pool));
    }
    if (!description.embeddedImages.empty()) {
        built.push_back(detail::BuildEmbeddedImages(description.embeddedImages, description.embeddedImageVersion,
                                                    description.texturePageItems.size(), pool));
    }
    if (!description.shaders.empty()) built.push_back(detail::BuildShaders(description.shaders, pool));
    if (description.tags) built.push_back(detail::BuildTags(*description.tags, pool));
    if (description.languages) built.push_back(detail::BuildLanguages(*description.languages, pool));
    std::vector<uint32_t> textOffsets;
    built.push_back(BuildStrings(description.strings, pool, textOffsets));

    std::vector<ChunkData> extra;
    extra.reserve(description.extraChunks.size());
    const std::vector<const ChunkData*> arranged = Arrange(built, description, extra);
    return detail::LinkFile(arranged, "STRG", textOffsets);
}

std::vector<uint8_t> DataFile_RawImage(uint32_t width, uint32_t height, uint32_t colour) {
    ChunkData image("RAW ");
    image.Append({'R', 'A', 'W', ' '});
    image.U32(width);
    image.U32(height);
    image.U32(0);
    for (uint64_t i = 0; i < uint64_t{width} * height; ++i) image.U32(colour);
    return std::move(image.Bytes());
}

}  // namespace datafile
