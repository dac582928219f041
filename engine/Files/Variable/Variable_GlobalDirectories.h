// The folder variables: game_save_id, working_directory, temp_directory and program_directory.
// Folder texts end in a separator (the engine's file functions take "\" and "/" alike).
#pragma once

#include <cstdint>
#include <string>

class CInstance;
struct RValue;

// Computes the working-directory text once from the game-data file's path: the path up to and
// including its last "/" (or, without one, its last "\"), announced on the debug console
// between two rules of 73 "#". Without a separator the text is empty and nothing is written.
void Variable_InitWorkingDirectory();
const std::string& Variable_WorkingDirectory();
// Forgets the text, so the next Variable_InitWorkingDirectory computes it again (tests, and a
// new game in the same process).
void Variable_ResetWorkingDirectory();

bool GV_GameSaveId(CInstance* self, int32_t arrayIndex, RValue* out);
bool GV_WorkingDirectory(CInstance* self, int32_t arrayIndex, RValue* out);
bool GV_TempDirectory(CInstance* self, int32_t arrayIndex, RValue* out);
bool GV_ProgramDirectory(CInstance* self, int32_t arrayIndex, RValue* out);
