#include <gtest/gtest.h>

#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_PathContain.h"
#include "Files/IO/IO_RunnerLoad.h"
#include "engine/Files/IO/IO_TempFolder.h"

namespace {

TEST(PathContain, OnlyRelativeNamesOfOrdinaryPartsStayInside) {
    for (const char* name : {"data.win", "games/data.win", "games\\data.win", "a/b/c", "..data", "x..", ".hidden"}) {
        EXPECT_TRUE(Path_IsContainedName(name)) << name;
    }
    for (const char* name : {"", "/etc/passwd", "\\root", "../data.win", "a/../../b", "a/./b", "a//b", "a/", "..",
                             ".", "a\\..\\b"}) {
        EXPECT_FALSE(Path_IsContainedName(name)) << name;
    }
}

TEST(PathContain, JoiningKeepsTheFolderAndUsesForwardSlashes) {
    std::string out = "untouched";
    EXPECT_TRUE(Path_JoinContained("/save", "sub\\file.win", out));
    EXPECT_EQ(out, "/save/sub/file.win");
    EXPECT_TRUE(Path_JoinContained("/save/", "file.win", out));
    EXPECT_EQ(out, "/save/file.win");
    EXPECT_TRUE(Path_JoinContained("", "file.win", out));
    EXPECT_EQ(out, "file.win");
    out = "untouched";
    EXPECT_FALSE(Path_JoinContained("/save", "../file.win", out));
    EXPECT_EQ(out, "untouched");
}

TEST(PathContain, AGameFileIsNotLookedForOutsideTheSaveFolder) {
    TempFolder root;
    std::filesystem::create_directories(root.File("program/bin"));
    std::filesystem::create_directory(root.File("save"));
    root.Write("escaped.win", "FORM");
    root.Write("save/inside.win", std::vector<uint8_t>{'F', 'O', 'R', 'M', 0, 0, 0, 0});

    RunnerLoadRequest request;
    request.programFolder = root.File("program/bin");
    request.saveFolder = root.File("save");
    request.headless = true;

    request.gameFile = "inside.win";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(RunnerLoadGame(request));
    EXPECT_TRUE(g_GameData.gameFileInSaveFolder);
    EXPECT_EQ(g_GameData.gameFilePath, root.File("save/inside.win"));

    request.gameFile = "../escaped.win";
    EXPECT_FALSE(RunnerLoadGame(request));
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(g_GameData.gameFileInSaveFolder);
    EXPECT_NE(shown.find("Error! not allowing file operation with filename '../escaped.win'."), std::string::npos);
    EXPECT_NE(GameData_FailureText().find("Unable to find game!!"), std::string::npos);
    GameData_Free();
}

}  // namespace
