// The EXTN chunk: package records, their file records and the files' function records, each
// reached by a file offset that must point inside the chunk.
#include <algorithm>

#include "Files/Extension/Extension_Main.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameFile.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_Console.h"

namespace {

// Reads the records of one chunk; every read checks its position against the chunk.
class ExtensionChunkReader {
public:
    ExtensionChunkReader(const GameFileImage& file, const GameChunk& chunk) : m_reader(file, chunk) {}

    bool Body();

private:
    // The chunk position of a record offset; false for an offset outside the chunk.
    bool RecordAt(uint32_t offset, uint32_t& position) const {
        const GameChunk& chunk = m_reader.Chunk();
        if (offset < chunk.offset || offset - chunk.offset >= chunk.size) return false;
        position = offset - chunk.offset;
        return true;
    }
    bool Text(uint32_t position, const char*& text) const {
        uint32_t offset = 0;
        return m_reader.U32(position, offset) && m_reader.File().ReadText(offset, text);
    }
    bool Package(uint32_t position, CExtensionPackage& package);
    bool File(uint32_t position, CExtensionFile& file);
    bool Function(uint32_t position, CExtensionFunction& function);

    ChunkReader m_reader;
};

bool ExtensionChunkReader::Body() {
    uint32_t count;
    if (!m_reader.CountedList(0, count)) return false;
    Extension_FreeAll();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0, position = 0;
        m_reader.U32(4 + 4ull * i, offset);
        if (offset == 0) {
            Extension_AddPackage(nullptr);  // an empty slot stays null
            continue;
        }
        if (!RecordAt(offset, position)) return false;
        if (!Package(position, *Extension_AddPackage(""))) return false;
    }
    return true;
}

bool ExtensionChunkReader::Package(uint32_t position, CExtensionPackage& package) {
    const char *name, *second, *third;
    uint32_t files;
    if (!Text(position, name) || !Text(position + 4, second) || !Text(position + 8, third)) return false;
    if (!m_reader.CountedList(position + 12, files)) return false;
    package.SetName(name);
    package.SetSecondText(second);
    package.SetThirdText(third);
    package.SetFileCount(static_cast<int32_t>(files));
    for (uint32_t i = 0; i < files; ++i) {
        uint32_t offset = 0, record = 0;
        m_reader.U32(position + 16 + 4ull * i, offset);
        if (offset == 0) continue;
        if (!RecordAt(offset, record) || !File(record, *package.GetFile(static_cast<int32_t>(i)))) return false;
    }
    return true;
}

bool ExtensionChunkReader::File(uint32_t position, CExtensionFile& file) {
    const char *name, *finalFunction, *initFunction;
    int32_t kind;
    uint32_t functions;
    if (!Text(position, name) || !Text(position + 4, finalFunction) || !Text(position + 8, initFunction)) return false;
    if (!m_reader.S32(position + 12, kind) || !m_reader.CountedList(position + 16, functions)) return false;
    file.SetFileName(name);
    file.SetFinalFunction(finalFunction);
    file.SetInitFunction(initFunction);
    file.SetKind(kind);
    file.SetFunctionCount(static_cast<int32_t>(functions));
    for (uint32_t i = 0; i < functions; ++i) {
        uint32_t offset = 0, record = 0;
        m_reader.U32(position + 20 + 4ull * i, offset);
        if (!RecordAt(offset, record) || !Function(record, *file.GetFunction(static_cast<int32_t>(i)))) return false;
    }
    return true;
}

bool ExtensionChunkReader::Function(uint32_t position, CExtensionFunction& function) {
    const char *name, *externalName;
    int32_t id, kind, returnType;
    uint32_t argumentCount;
    if (!Text(position, name) || !m_reader.S32(position + 4, id) || !m_reader.S32(position + 8, kind) ||
        !m_reader.S32(position + 12, returnType) || !Text(position + 16, externalName) ||
        !m_reader.CountedList(position + 20, argumentCount)) {
        return false;
    }
    function.SetName(name);
    function.SetId(id);
    function.SetKind(kind);
    function.SetReturnType(returnType);
    function.SetExternalName(externalName);
    function.SetArgumentCount(static_cast<int32_t>(std::min<uint32_t>(argumentCount, INT32_MAX)));
    const uint32_t kept = std::min<uint32_t>(argumentCount, kExtensionArgumentTypes);
    for (uint32_t i = 0; i < kept; ++i) {
        int32_t type = EXTENSION_TYPE_NUMBER;
        m_reader.S32(position + 24 + 4ull * i, type);
        function.SetArgumentType(static_cast<int32_t>(i), type);
    }
    return true;
}

}  // namespace

bool Extension_Load(const GameFileImage& file, const GameChunk& chunk) {
    ExtensionChunkReader reader(file, chunk);
    if (reader.Body()) return true;
    Extension_FreeAll();
    Console_Debug().Output("The EXTN chunk is damaged: an offset or count lies outside it\n");
    return false;
}

void Extension_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("EXTN"), Extension_Load);
    PrepareGameHooks hooks = Run_PrepareHooks();
    hooks.extensions = Extension_Prepare;
    Run_SetPrepareHooks(hooks);
}
