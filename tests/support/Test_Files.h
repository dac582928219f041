// Reading a whole file in tests: the text, or "" when the file cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string Test_ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
