// load_csv (a CSV file into a new ds_grid of strings) and zip_unzip (an archive into a folder
// of the save folder).
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_load_csv);
QK_BUILTIN(F_zip_unzip);
