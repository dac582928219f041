#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "Files/Function/Function_Clipboard.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

// The clipboard builtins over the offscreen video driver's clipboard.
class ClipboardTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Function_Add("clipboard_has_text", F_clipboard_has_text, 0);
        Function_Add("clipboard_set_text", F_clipboard_set_text, 1);
        Function_Add("clipboard_get_text", F_clipboard_get_text, 0);
        Function_Add("window_handle", F_window_handle, 0);
        Function_Add("window_device", F_window_device, 0);
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        BuiltinTest::TearDown();
    }
};

TEST_F(ClipboardTest, TextsRoundTripAndAnEmptyTextClears) {
    const char* texts[] = {"plain", "caf\xC3\xA9 \xF0\x9F\x98\x80 smile", "line\nbreak"};
    for (const char* text : texts) {
        Call("clipboard_set_text", {text});
        EXPECT_EQ(Real("clipboard_has_text", {}), 1.0) << text;
        EXPECT_EQ(Text("clipboard_get_text", {}), text);
    }
    Call("clipboard_set_text", {""});
    EXPECT_EQ(Real("clipboard_has_text", {}), 0.0);
    EXPECT_EQ(Text("clipboard_get_text", {}), "");
    // A number is set as its text.
    Call("clipboard_set_text", {42});
    EXPECT_EQ(Text("clipboard_get_text", {}), "42");
}

TEST_F(ClipboardTest, HandlesArePointersThatStayTheSame) {
    for (const char* name : {"window_handle", "window_device"}) {
        const RValue& first = Call(name, {});
        const RValue& second = Call(name, {});
        EXPECT_EQ(RValue_KindOf(&first), KIND_PTR) << name;
        EXPECT_EQ(first.ptr, second.ptr) << name;
    }
}

}  // namespace
