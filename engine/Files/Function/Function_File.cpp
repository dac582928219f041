#include "Files/Function/Function_File.h"

#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_CsvZip.h"
#include "Files/Function/Function_FileHandles.h"
#include "Files/Function/Function_FileSystem.h"
#include "Files/Function/Function_Ini.h"
#include "Files/Function/Function_Json.h"

namespace {

// The group's builtins in their fixed order. The HTTP builtins belong to the network area;
// until it serves them they report that they are not available.
const BuiltinTableEntry kFileBuiltins[] = {
    {"file_bin_open", F_file_bin_open, 2},
    {"file_bin_rewrite", F_file_bin_rewrite, 1},
    {"file_bin_close", F_file_bin_close, 1},
    {"file_bin_position", F_file_bin_position, 1},
    {"file_bin_size", F_file_bin_size, 1},
    {"file_bin_seek", F_file_bin_seek, 2},
    {"file_bin_read_byte", F_file_bin_read_byte, 1},
    {"file_bin_write_byte", F_file_bin_write_byte, 2},
    {"file_text_open_from_string", F_file_text_open_from_string, 1},
    {"file_text_open_read", F_file_text_open_read, 1},
    {"file_text_open_write", F_file_text_open_write, 1},
    {"file_text_open_append", F_file_text_open_append, 1},
    {"file_text_close", F_file_text_close, 1},
    {"file_text_read_string", F_file_text_read_string, 1},
    {"file_text_read_real", F_file_text_read_real, 1},
    {"file_text_readln", F_file_text_readln, 1},
    {"file_text_eof", F_file_text_eof, 1},
    {"file_text_eoln", F_file_text_eoln, 1},
    {"file_text_write_string", F_file_text_write_string, 2},
    {"file_text_write_real", F_file_text_write_real, 2},
    {"file_text_writeln", F_file_text_writeln, 1},
    {"file_exists", F_file_exists, 1},
    {"file_delete", F_file_delete, 1},
    {"file_rename", F_file_rename, 2},
    {"file_copy", F_file_copy, 2},
    {"directory_exists", F_directory_exists, 1},
    {"directory_create", F_directory_create, 1},
    {"directory_destroy", F_directory_destroy, 1},
    {"file_find_first", F_file_find_first, 2},
    {"file_find_next", F_file_find_next, 0},
    {"file_find_close", F_file_find_close, 0},
    {"file_attributes", F_file_attributes, 2},
    {"filename_name", F_filename_name, 1},
    {"filename_path", F_filename_path, 1},
    {"filename_dir", F_filename_dir, 1},
    {"filename_drive", F_filename_drive, 1},
    {"filename_ext", F_filename_ext, 1},
    {"filename_change_ext", F_filename_change_ext, 2},
    {"parameter_count", F_parameter_count, 0},
    {"parameter_string", F_parameter_string, 1},
    {"environment_get_variable", F_environment_get_variable, 1},
    {"ini_open_from_string", F_ini_open_from_string, 1},
    {"ini_open", F_ini_open, 1},
    {"ini_close", F_ini_close, 0},
    {"ini_read_string", F_ini_read_string, 3},
    {"ini_read_real", F_ini_read_real, 3},
    {"ini_write_string", F_ini_write_string, 3},
    {"ini_write_real", F_ini_write_real, 3},
    {"ini_key_exists", F_ini_key_exists, 2},
    {"ini_section_exists", F_ini_section_exists, 1},
    {"ini_key_delete", F_ini_key_delete, 2},
    {"ini_section_delete", F_ini_section_delete, 1},
    {"http_post_string", F_NotAvailable, 2},
    {"http_get", F_NotAvailable, 1},
    {"http_get_file", F_NotAvailable, 2},
    {"http_request", F_NotAvailable, 4},
    {"http_get_request_crossorigin", F_NotAvailable, 0},
    {"http_set_request_crossorigin", F_NotAvailable, 1},
    {"json_encode", F_json_encode, 1},
    {"json_decode", F_json_decode, 1},
    {"json_stringify", F_json_stringify, 1},
    {"json_parse", F_json_parse, 1},
    {"zip_unzip", F_zip_unzip, 2},
    {"load_csv", F_load_csv, 1},
};

}  // namespace

void File_RegisterBuiltins() {
    FileHandles_Reset();
    Ini_Reset();
    FileFind_Reset();
    Json_InstallDataStructureHooks();
    Function_AddTable(kFileBuiltins);
}

void File_CloseAllHandles() { FileHandles_CloseAll(); }
