#include "Files/Function/Function_CsvZip.h"

#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Zip.h"
#include "Files/Support/Support_CSV.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Grid.h"

namespace {

// A table larger than this many cells is refused: a short file of long first line and many
// short lines would otherwise make a grid far larger than the file.
constexpr int64_t kCsvMaxCells = int64_t{1} << 24;

// Fills a new grid with the cells of a CSV text.
class CsvGridReceiver : public ICSVReceiver {
public:
    bool BeginTable(int32_t columns, int32_t lines) override {
        if (static_cast<int64_t>(columns) * lines > kCsvMaxCells) {
            Console_Debug().Output("load_csv - the table of %d x %d cells is too large\n", columns, lines);
            return false;
        }
        m_handle = DS_GridCreateDirect(columns, lines);
        return true;
    }
    bool SetCell(int32_t column, int32_t line, const char* text) override {
        RValue cell;
        RValue_InitUndefined(&cell);
        RValue_SetString(&cell, text);
        DS_GridSetDirect(m_handle, column, line, &cell);
        RValue_Free(&cell);
        return true;
    }
    // The grid's handle; when reading stopped, the grid is destroyed and -1 given.
    int32_t Finish(bool read) {
        if (!read && m_handle >= 0) {
            delete g_DSGrids.entries[m_handle];
            g_DSGrids.entries[m_handle] = nullptr;
            m_handle = -1;
        }
        return m_handle;
    }

private:
    int32_t m_handle = -1;
};

}  // namespace

QK_BUILTIN(F_load_csv) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, -1);
    if (RValue_KindOf(&a[0]) != KIND_STRING) {
        Code_Error("load_csv - parameter should be a filename");
        return;
    }
    const std::string path = File_FindSaveThenBundle(RValue_GetCStringOrEmpty(&a[0]));
    std::string text;
    if (path.empty() || !File_ReadAll(path.c_str(), text)) return;
    CsvGridReceiver receiver;
    const bool read = CSV_Read(text.data(), static_cast<int64_t>(text.size()), receiver);
    Builtin_ReturnReal(result, receiver.Finish(read));
}

QK_BUILTIN(F_zip_unzip) {
    CBuiltinArgs<2> a(argc, args);
    const std::string name = QKGetString(a.Values(), 0);
    std::string archive = File_FindSaveThenBundle(name.c_str());
    if (archive.empty()) Path_ResolveSave(name.c_str(), archive);
    std::string folder;
    Path_ResolveSave(QKGetString(a.Values(), 1), folder);
    if (folder.empty()) {
        Builtin_ReturnReal(result, 0);
        return;
    }
    Builtin_ReturnReal(result, Zip_ExtractToFolder(archive, folder));
}
