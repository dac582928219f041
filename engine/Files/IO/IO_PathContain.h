// Joining a name that came from outside the program (a game file name, a file name found in
// a folder) onto the folder it must stay in.
#pragma once

#include <string>

// True when the name is a relative path whose parts are all ordinary names: not empty, no
// part "." or "..", no leading separator. Both '/' and '\' separate parts.
bool Path_IsContainedName(const std::string& name);

// folder + "/" + name with every '\' of the name turned into '/'; false (out untouched) when
// the name would leave the folder (Path_IsContainedName). An empty folder keeps the name
// relative to the working folder.
bool Path_JoinContained(const std::string& folder, const std::string& name, std::string& out);
