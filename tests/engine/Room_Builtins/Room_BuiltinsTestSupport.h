// The layer-area builtins called by name on a layer-format game with one current room.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_LayerBuiltins.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "engine/Files/Function/Function_TestSupport.h"

class LayerBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Layer_RegisterBuiltins();
        g_GameData.header.version2 = true;
        room = new CRoom();
        g_RunRoom = room;
    }
    void TearDown() override {
        delete room;
        g_RunRoom = nullptr;
        Layer_SetTargetRoomIndex(-1);
        BuiltinTest::TearDown();
    }

    // The numbers of an array result (empty, and a failed expectation, for anything else).
    std::vector<double> Numbers(const RValue& value) {
        std::vector<double> numbers;
        EXPECT_EQ(RValue_KindOf(&value), KIND_ARRAY);
        if (RValue_KindOf(&value) != KIND_ARRAY) return numbers;
        for (int32_t i = 0; i < value.array->length; ++i) numbers.push_back(value.array->items[i].real);
        return numbers;
    }

    // What a call printed to the debug console.
    template <typename Body>
    std::string Printed(Body body) {
        testing::internal::CaptureStdout();
        body();
        return testing::internal::GetCapturedStdout();
    }

    CRoom* room = nullptr;
};
