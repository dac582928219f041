// The asynchronous dialogs: one open at a time, answered in request order, their answer maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Debug/Debug_InputQuery.h"
#include "Files/Function/Function_Interaction.h"
#include "support/Test_AsyncMaps.h"

namespace {

std::vector<DialogOpenRequest> g_shownDialogs;

void RecordShownDialog(const DialogOpenRequest& request) { g_shownDialogs.push_back(request); }

class AsyncDialogs : public asynctest::EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        g_shownDialogs.clear();
        Dialog_SetPresenter(RecordShownDialog);
        m_onEvent = [this](int32_t number, int32_t map) {
            if (number != 63) return;
            m_answers.push_back(Describe(map));
        };
    }
    void TearDown() override {
        Dialog_SetPresenter(nullptr);
        InputQuery_SetDialog(nullptr);
        DialogQueue_Reset();
        EventWorld::TearDown();
    }

    // "id result value status" or "id username password status" of an answer map.
    static std::string Describe(int32_t map) {
        std::string line = std::to_string(int(asynctest::MapReal(map, "id")));
        if (asynctest::MapEntry(map, "username") != nullptr) {
            line += " " + asynctest::MapText(map, "username") + " " + asynctest::MapText(map, "password");
        } else if (asynctest::MapEntry(map, "result") != nullptr) {
            line += " '" + asynctest::MapText(map, "result") + "' " + std::to_string(int(asynctest::MapReal(map, "value")));
        }
        return line + " " + std::to_string(int(asynctest::MapReal(map, "status")));
    }

    std::vector<std::string> m_answers;
};

TEST_F(AsyncDialogs, OneDialogAtATimeAnsweredInRequestOrder) {
    const int32_t first = InputQuery_Async("Game", "Name?", "knight");
    const int32_t second = InputQuery_Async("Game", "Age?", "7");
    ASSERT_EQ(g_shownDialogs.size(), 1u);
    EXPECT_EQ(g_shownDialogs[0].id, first);
    EXPECT_EQ(g_shownDialogs[0].defaultText, "knight");
    Async_ProcessRequests();
    EXPECT_TRUE(m_answers.empty());
    Dialog_Complete(first, 1, "Ada");
    Async_ProcessRequests();
    ASSERT_EQ(g_shownDialogs.size(), 2u);
    EXPECT_EQ(g_shownDialogs[1].id, second);
    Dialog_Complete(second, 1, "12 years");
    Async_ProcessRequests();
    EXPECT_EQ(m_answers, (std::vector<std::string>{std::to_string(first) + " 'Ada' 0 1",
                                                   std::to_string(second) + " '12 years' 12 1"}));
    EXPECT_EQ(DialogQueue_OpenId(), -1);
}

TEST_F(AsyncDialogs, AnswerMapsOfEachKind) {
    struct AnswerCase {
        const char* what;
        DialogKind kind;
        bool confirmed;
        std::string text;
        std::string password;
        std::string expected;  // after the id
    };
    const AnswerCase cases[] = {
        {"digits then letters", DialogKind::TextInput, true, "42abc", "", "'42abc' 42 1"},
        {"letters only", DialogKind::TextInput, true, "abc", "", "'abc' 0 1"},
        {"cancelled text", DialogKind::TextInput, false, "", "", "'' 0 0"},
        {"yes", DialogKind::Question, true, "", "", "'1' 1 1"},
        {"no", DialogKind::Question, false, "", "", "'' 0 0"},
        {"message", DialogKind::Message, true, "", "", "1"},
        {"login", DialogKind::Login, true, "ab", "pw#x", "ab pw#x 3"},
        {"cancelled login", DialogKind::Login, false, "ab", "pw", "  0"},
        {"login without a name", DialogKind::Login, true, "", "pw", " pw 0"},
    };
    for (const AnswerCase& c : cases) {
        m_answers.clear();
        int32_t id = -1;
        switch (c.kind) {
        case DialogKind::TextInput: id = InputQuery_Async("Game", "?", ""); break;
        case DialogKind::Question: id = QuestionQuery_Async("Game", "?"); break;
        case DialogKind::Message: id = MessageQuery_Async("Game", "!"); break;
        case DialogKind::Login: id = LoginQuery_Async("user", "secret"); break;
        }
        if (c.kind == DialogKind::Login) {
            LoginDialog_Complete(id, c.confirmed, c.text, c.password);
        } else if (c.kind == DialogKind::Question) {
            Dialog_Complete(id, c.confirmed ? 1 : 0, c.confirmed ? "1" : "");
        } else if (c.kind == DialogKind::Message) {
            Dialog_Complete(id, 1, "OK");
        } else {
            Dialog_Complete(id, c.confirmed ? 1 : 0, c.text);
        }
        Async_ProcessRequests();
        EXPECT_EQ(m_answers, std::vector<std::string>{std::to_string(id) + " " + c.expected}) << c.what;
    }
}

TEST_F(AsyncDialogs, AModalAnswerLeavesTheOpenRequestAlone) {
    const int32_t id = InputQuery_Async("Game", "Name?", "");
    InputQuery_SetDialog([](const std::string&, const std::string&, const std::string&, std::string& answer) {
        answer = "modal";
        return true;
    });
    std::string modal;
    ASSERT_TRUE(InputQuery_Modal("Game", "Other?", "", modal));
    EXPECT_EQ(modal, "modal");
    Async_ProcessRequests();
    EXPECT_TRUE(m_answers.empty());
    EXPECT_EQ(DialogQueue_OpenId(), id);
    Dialog_Complete(id, 1, "async");
    Async_ProcessRequests();
    EXPECT_EQ(m_answers, std::vector<std::string>{std::to_string(id) + " 'async' 0 1"});
}

TEST_F(AsyncDialogs, LongTextsAreCutAtACharacter) {
    std::string wide;
    for (int i = 0; i < 5000; ++i) wide += "\xC3\xA9";  // 10,000 bytes of two-byte characters
    const int32_t id = InputQuery_Async("Game", "?", wide);
    EXPECT_EQ(g_shownDialogs[0].defaultText.size(), 8192u);
    std::string entered;
    m_onEvent = [&](int32_t, int32_t map) { entered = asynctest::MapText(map, "result"); };
    Dialog_Complete(id, 1, "a" + wide);
    Async_ProcessRequests();
    EXPECT_EQ(entered.size(), 8193u);
    EXPECT_EQ(entered.back(), '\xA9');
}

TEST(DialogHelpers, DefaultExtensionAndLeadingNumber) {
    EXPECT_EQ(Dialog_DefaultExtension("Text files|*.txt|"), "txt");
    EXPECT_EQ(Dialog_DefaultExtension("Saves|*.sav|All|*.*|"), "sav");
    EXPECT_EQ(Dialog_DefaultExtension("no bar"), "");
    EXPECT_EQ(Dialog_DefaultExtension("Any|*|"), "");
    struct NumberCase {
        const char* text;
        double value;
    };
    for (const NumberCase& c : {NumberCase{"42abc", 42}, {"  -3.5e2x", -350}, {"abc", 0}, {"0x10", 0},
                                {"inf", 0}, {".5", 0.5}, {".", 0}, {"7e", 7}, {"", 0}}) {
        EXPECT_EQ(Dialog_LeadingNumber(c.text), c.value) << c.text;
    }
}

}  // namespace
