#include <gtest/gtest.h>

#include <string>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_DataStructuresSecure.h"
#include "Files/Support/Support_Base64.h"
#include "Files/Support/Support_DataStructures.h"
#include "FileTest_Support.h"

namespace {

class SecureMapTest : public FileBuiltinTest {
protected:
    void SetUp() override {
        FileBuiltinTest::SetUp();
        DS_RegisterBuiltins();
        Buffer_RegisterBuiltins();
    }
    void TearDown() override {
        Buffer_FreeAll();
        DS_FreeAll();
        FileBuiltinTest::TearDown();
    }

    // A map {"name": "Rogue", "stats": {"hp": 12}, "items": [1, "key"]}.
    int MakeNestedMap() {
        const int map = static_cast<int>(Real("ds_map_create", {}));
        Call("ds_map_add", {map, "name", "Rogue"});
        const int stats = static_cast<int>(Real("ds_map_create", {}));
        Call("ds_map_add", {stats, "hp", 12});
        Call("ds_map_add_map", {map, "stats", stats});
        const int items = static_cast<int>(Real("ds_list_create", {}));
        Call("ds_list_add", {items, 1});
        Call("ds_list_add", {items, "key"});
        Call("ds_map_add_list", {map, "items", items});
        return map;
    }
    std::string Encoded(int map) { return Text("json_encode", {map}); }
};

std::string SecureBodyOf(const std::string& json) {
    std::string encoded(4 * ((json.size() + 1 + 2) / 3) + 1, '\0');
    Base64_Encode(json.c_str(), static_cast<int32_t>(json.size()) + 1, encoded.data());
    return encoded.c_str();
}

}  // namespace

TEST(SecureMapHeader, EightyDigitsBoundToTheIdentifier) {
    const std::string header = DS_MachineHeader("machine-a");
    EXPECT_EQ(header.size(), 80u);
    EXPECT_EQ(header.find_first_not_of("0123456789abcdef"), std::string::npos) << header;
    EXPECT_EQ(DS_MachineHeader("machine-a"), header);
    EXPECT_NE(DS_MachineHeader("machine-b"), header);
    EXPECT_TRUE(DS_CheckMachineHeader(DS_MachineHeader(DS_MachineIdentifier()) + "rest"));
    EXPECT_FALSE(DS_CheckMachineHeader(DS_MachineHeader(DS_MachineIdentifier()).substr(0, 79)));
}

TEST_F(SecureMapTest, AFileRoundTripGivesANewEqualMap) {
    const int map = MakeNestedMap();
    EXPECT_EQ(Real("ds_map_secure_save", {map, "saves/profile.dat"}), 0);
    const std::string data = m_folders.ReadSave("saves/profile.dat");
    ASSERT_GT(data.size(), 80u);
    EXPECT_EQ(data.substr(0, 80), DS_MachineHeader(DS_MachineIdentifier()));
    const int loaded = static_cast<int>(Real("ds_map_secure_load", {"saves/profile.dat"}));
    ASSERT_GE(loaded, 0);
    EXPECT_NE(loaded, map);
    EXPECT_NE(Encoded(map).find("\"hp\": 12.0"), std::string::npos) << Encoded(map);
    EXPECT_EQ(Encoded(loaded), Encoded(map));
}

TEST_F(SecureMapTest, ForeignDamagedShortOrMissingFilesLoadAsMinusOne) {
    const std::string body = SecureBodyOf("{ \"a\": 1.0 }");
    const std::string own = DS_MachineHeader(DS_MachineIdentifier());
    std::string changed = own;
    changed[40] = changed[40] == '0' ? '1' : '0';
    struct LoadCase {
        const char* name;
        std::string data;
    };
    const LoadCase cases[] = {
        {"other.dat", DS_MachineHeader("another machine") + body},
        {"changed.dat", changed + body},
        {"short.dat", own.substr(0, 60)},
        {"notjson.dat", own + SecureBodyOf("not json")},
        {"array.dat", own + SecureBodyOf("[1, 2]")},
    };
    for (const LoadCase& c : cases) {
        m_folders.WriteSave(c.name, c.data);
        EXPECT_EQ(Real("ds_map_secure_load", {c.name}), -1) << c.name;
    }
    EXPECT_EQ(Real("ds_map_secure_load", {"missing.dat"}), -1);
    m_folders.WriteSave("good.dat", own + body);
    EXPECT_GE(Real("ds_map_secure_load", {"good.dat"}), 0);
}

TEST_F(SecureMapTest, AnInvalidMapSavesTheEmptyObject) {
    Call("ds_map_secure_save", {9999, "empty.dat"});
    EXPECT_EQ(m_folders.ReadSave("empty.dat"), DS_MachineHeader(DS_MachineIdentifier()) + SecureBodyOf("{ }"));
}

// The buffer forms write and read at the buffer's position.
TEST_F(SecureMapTest, BufferRoundTripFromTheWrittenPosition) {
    const int map = MakeNestedMap();
    const int buffer = static_cast<int>(Real("buffer_create", {16, 1, 1}));  // a grow buffer
    EXPECT_GT(Real("ds_map_secure_save_buffer", {map, buffer}), -1);
    EXPECT_EQ(Real("ds_map_secure_load_buffer", {buffer}), -1);  // at the end: nothing to read
    Call("buffer_seek", {buffer, 0, 0});
    const int loaded = static_cast<int>(Real("ds_map_secure_load_buffer", {buffer}));
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(Encoded(loaded), Encoded(map));
    EXPECT_EQ(Real("ds_map_secure_load_buffer", {12345}), -1);
}
