// The file builtins: text and binary file handles, INI files, JSON, CSV and zip, and the file
// system, path and environment builtins, registered as one group ("File..").
#pragma once

// Clears the handle tables and registers the group's builtins in their fixed order.
void File_RegisterBuiltins();
// Game end: every open text or binary handle is closed, and those open for writing are
// written back into the save folder (a failed write-back is logged).
void File_CloseAllHandles();
