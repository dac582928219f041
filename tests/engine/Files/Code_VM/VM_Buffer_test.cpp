// Preparation of code buffers: shared dispatch arrays and the checks on untrusted bytecode.
#include "VM_TestSupport.h"

namespace {

std::vector<uint8_t> VMAssembleRaw(const std::string& listing) {
    datafile::GameDataDescription game;
    datafile::AssembleOptions options;
    options.variableId = [](const std::string&, int32_t) { return 100000; };
    options.functionId = [](const std::string&) { return 0; };
    return datafile::DataFile_Assemble(listing, game, options).bytecode;
}

VMBuffer* VMBufferOver(std::vector<uint8_t>& code) {
    auto* buffer = new VMBuffer();
    buffer->code = code.data();
    buffer->size = static_cast<int32_t>(code.size());
    return buffer;
}

TEST(VMBuffer, BuffersOverOneCodeShareTheirArraysUntilTheLastIsReleased) {
    std::vector<uint8_t> code = VMAssembleRaw("push.d 1.5\npush.i 2\nadd.i.d\nret.d");
    VMBuffer* first = VMBufferOver(code);
    VMBuffer* second = VMBufferOver(code);
    const char* failure = nullptr;
    ASSERT_TRUE(first->PrepareHandlers(&failure));
    ASSERT_TRUE(second->PrepareHandlers(&failure));
    EXPECT_EQ(first->handlers, second->handlers);
    EXPECT_EQ(first->wordIndex, second->wordIndex);
    // An 8-byte operand: three words, the operand words -1.
    EXPECT_EQ(first->wordIndex[0], 0);
    EXPECT_EQ(first->wordIndex[1], -1);
    EXPECT_EQ(first->wordIndex[2], -1);
    EXPECT_EQ(first->wordIndex[3], 1);
    EXPECT_EQ(first->wordIndex[6], 3);
    // Releasing the first owner leaves the second's arrays alive (the sanitizer build checks).
    delete first;
    EXPECT_EQ(second->wordIndex[3], 1);
    delete second;

    std::vector<uint8_t> empty;
    VMBuffer* none = VMBufferOver(empty);
    ASSERT_TRUE(none->PrepareHandlers(&failure));
    EXPECT_NE(none->handlers, nullptr);
    delete none;
}

TEST(VMBuffer, DamagedCodeIsRefused) {
    const struct {
        std::vector<uint8_t> code;
        const char* failure;
    } cases[] = {
        // push.d whose operand runs past the end.
        {{0x00, 0x00, 0xC0 & 0xFF, 0xC0, 0, 0, 0, 0}, "an instruction's operand runs past the end of the code"},
        {{0x00, 0x00, 0x00, 0xB6, 0x00}, "the code's size is not a whole number of words"},
        {VMAssembleRaw("b two\npush.i 1\ntwo:"), nullptr},
        {VMAssembleRaw("word 0xB6000002\npush.i 5"), "a branch leads outside the code or into an operand"},
        {VMAssembleRaw("word 0xB6000005"), "a branch leads outside the code or into an operand"},
        {VMAssembleRaw("word 0xB8FFFFFF"), "a branch leads outside the code or into an operand"},
        {VMAssembleRaw("word 0xBA000009"), "a branch leads outside the code or into an operand"},
    };
    for (const auto& entry : cases) {
        std::vector<uint8_t> code = entry.code;
        VMBuffer* buffer = VMBufferOver(code);
        const char* failure = nullptr;
        const bool prepared = buffer->PrepareHandlers(&failure);
        if (entry.failure == nullptr) {
            EXPECT_TRUE(prepared);
        } else {
            EXPECT_FALSE(prepared);
            EXPECT_STREQ(failure, entry.failure);
            EXPECT_EQ(buffer->handlers, nullptr);
        }
        delete buffer;
    }
}

TEST(VMBuffer, RefusedBytecodeIsAClearErrorWhenItRuns) {
    VMGame game;
    const int32_t entry = game.Code("tsl_Script_broken", "word 0xB6000002\npush.i 5");
    game.Load();
    EXPECT_EQ(game.RunError(entry),
              "bytecode of tsl_Script_broken refused: a branch leads outside the code or into an operand");
}

}  // namespace
