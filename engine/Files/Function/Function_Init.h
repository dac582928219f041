// Registration of every builtin function group. The header reader calls it as soon as the
// game-data header has been read, so builtins exist before any other chunk is loaded.
#pragma once

void InitTSLFunctions();
