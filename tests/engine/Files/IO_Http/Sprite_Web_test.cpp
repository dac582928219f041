// Sprites added from web addresses: the slot is handed out at once and filled when the reply
// arrives, with the asynchronous image-load event and its map; failed replies leave it empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/IO/IO_Http.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "support/Image_TestEncoders.h"
#include "support/Test_AsyncMaps.h"
#include "support/Test_HttpServer.h"

namespace {

struct SpriteWebSeen {
    std::string filename;
    double id = NAN;
    double httpStatus = NAN;
    double status = NAN;
};

class SpriteWeb : public asynctest::EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        HTTP_Install();
        m_onEvent = [this](int32_t number, int32_t map) {
            if (number != 60) return;
            m_seen.push_back({asynctest::MapText(map, "filename"), asynctest::MapReal(map, "id"),
                              asynctest::MapReal(map, "http_status"), asynctest::MapReal(map, "status")});
        };
    }
    void TearDown() override {
        HTTP_StopWorkers();
        Sprite_Free();
        EventWorld::TearDown();
    }
    std::vector<SpriteWebSeen> m_seen;
};

void SpriteWebServe(const httptest::Request& request, httptest::Reply& reply) {
    if (request.path == "/strip.png") {
        const std::vector<uint8_t> png = image_test::EncodeRgbaPng(std::vector<uint32_t>(4 * 2, 0xFF0000FFu), 4, 2);
        reply.Answer(200, std::string(png.begin(), png.end()));
    } else if (request.path == "/junk") {
        reply.Answer(200, "not an image");
    } else {
        reply.Answer(404, "");
    }
}

}  // namespace

TEST_F(SpriteWeb, TheSlotIsFilledWhenTheReplyArrives) {
    httptest::Server server(SpriteWebServe);
    const std::string url = server.Url("/strip.png");
    const int32_t index = Sprite_Add(url.c_str(), 2, false, false, false, false, 1, 0);
    ASSERT_GE(index, 0);
    EXPECT_EQ(Sprite_Get(index)->m_frameCount, 0) << "empty until the reply";
    EXPECT_STREQ(Sprite_GetName(index), ("__newsprite" + std::to_string(index)).c_str());
    ASSERT_TRUE(PumpUntil([&] { return !m_seen.empty(); }));
    EXPECT_EQ(m_seen[0].filename, url);
    EXPECT_EQ(m_seen[0].id, index);
    EXPECT_EQ(m_seen[0].httpStatus, 200);
    EXPECT_EQ(m_seen[0].status, 0);
    const CSprite* sprite = Sprite_Get(index);
    EXPECT_EQ(sprite->m_frameCount, 2);
    EXPECT_EQ(sprite->m_width, 2);
    EXPECT_EQ(sprite->m_xOrigin, 1);
    EXPECT_EQ(Sprite_Find(("__newsprite" + std::to_string(index)).c_str()), index);
}

TEST_F(SpriteWeb, FailedRepliesLeaveTheSpriteEmpty) {
    httptest::Server server(SpriteWebServe);
    const int32_t missing = Sprite_Add(server.Url("/missing").c_str(), 1, false, false, false, false, 0, 0);
    const std::string junk = server.Url("/junk");
    const int32_t undecodable = Sprite_Add(junk.c_str(), 1, false, false, false, false, 0, 0);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(PumpUntil([&] { return m_seen.size() >= 2; }));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Failed to decode data in Sprite_Add " + junk + "\n"), std::string::npos) << printed;
    for (const SpriteWebSeen& seen : m_seen) {
        if (seen.id == missing) {
            EXPECT_EQ(seen.httpStatus, 404);
            EXPECT_EQ(seen.status, -1) << "no data arrived";
        } else {
            EXPECT_EQ(seen.id, undecodable);
            EXPECT_EQ(seen.status, 0);
        }
    }
    EXPECT_EQ(Sprite_Get(missing)->m_frameCount, 0);
    EXPECT_EQ(Sprite_Get(undecodable)->m_frameCount, 0);
}
