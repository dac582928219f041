// Console-text helpers shared by the start-up tests: splitting a log into lines and checking
// that expected lines appear in order.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Every expected line appears, in this order, as the start of a line (other lines may lie
// between them).
inline ::testing::AssertionResult LinesInOrder(const std::vector<std::string>& lines,
                                               const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
        if (at == lines.size()) {
            return ::testing::AssertionFailure() << "missing or out of order: \"" << want << "\"";
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}
