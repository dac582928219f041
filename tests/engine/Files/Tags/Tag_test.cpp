// Asset tags: the TAGS chunk, the tag database's rules, the asset and tag builtins; and the
// LANG chunk's language table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Language/Language_Manager.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Tags/Tag_Manager.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

constexpr uint32_t TagTestKey(uint32_t index, uint32_t type) { return index | type << 24; }

datafile::GameDataDescription TagTestGame(const datafile::TagsDesc& tags) {
    datafile::GameDataDescription game = datafile::DataFile_SampleGame();
    game.tags = tags;
    return game;
}

// Sprites of the test: "sprShared" (0) and "sprHero" (1); an object is also named "sprShared".
int32_t TagTestFindSprite(const char* name) {
    if (std::string(name) == "sprShared") return 0;
    if (std::string(name) == "sprHero") return 1;
    return -1;
}
bool TagTestSpriteExists(int32_t index) { return index == 0 || index == 1; }
const char* TagTestSpriteName(int32_t index) { return index == 0 ? "sprShared" : "sprHero"; }

struct TagBuiltins : ::testing::Test {
    void SetUp() override {
        Tag_Reset();
        Code_Constant_Init();
        Object_CreateTable();
        Object_AddToTable(new CObjectTS(0, "oPlayer"));
        Object_AddToTable(new CObjectTS(1, "sprShared"));
        Object_SetLoadedCount(2);
        Asset_SetNameFinder(ASSET_SPRITE, TagTestFindSprite);
        Asset_SetNameSource(ASSET_SPRITE, TagTestSpriteExists, TagTestSpriteName);
        RValue_InitUndefined(&result);
    }
    void TearDown() override {
        RValue_Free(&result);
        Asset_SetNameFinder(ASSET_SPRITE, nullptr);
        Asset_SetNameSource(ASSET_SPRITE, nullptr, nullptr);
        Object_FreeTable();
        Tag_Reset();
    }
    const RValue& Call(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        RValue_Free(&result);
        RValue_InitUndefined(&result);
        routine(&result, nullptr, nullptr, static_cast<int32_t>(arguments.size()), arguments.data());
        return result;
    }
    double Real(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        return RValue_ToReal(&Call(routine, std::move(arguments)));
    }
    // The elements of the array result as text (numbers printed as integers).
    std::vector<std::string> Listed(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        const RValue& out = Call(routine, std::move(arguments));
        std::vector<std::string> items;
        if (RValue_KindOf(&out) != KIND_ARRAY) return {"<not an array>"};
        for (int32_t i = 0; i < out.array->length; ++i) {
            const RValue* item = &out.array->items[i];
            items.push_back(RValue_KindOf(item) == KIND_STRING
                                ? std::string(RValue_GetCStringOrEmpty(item))
                                : std::to_string(static_cast<int64_t>(RValue_ToReal(item))));
        }
        return items;
    }
    RValue Tags(std::initializer_list<const char*> names) {
        std::vector<RValue> values;
        for (const char* name : names) values.push_back(m_values.String(name));
        RefDynamicArrayOfRValue* array = Array_New();
        Array_Resize(array, static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) RValue_CopyAssign(&array->items[i], &values[i]);
        m_arrays.push_back(array);
        return ArrayValue(array);
    }
    RValue Text(const char* text) { return m_values.String(text); }

    RValue result;
    TestValues m_values;
    std::vector<RefDynamicArrayOfRValue*> m_arrays;
};

}  // namespace

TEST(TagChunk, LoadsTagsPerAssetAndKeepsIdentity) {
    datafile::TagsDesc tags;
    tags.tags = {"enemy", "boss", "ui"};
    tags.assets = {{TagTestKey(3, ASSET_SPRITE), {"enemy", "boss"}}, {TagTestKey(3, ASSET_OBJECT), {"ui"}}};
    Tag_RegisterLoader();
    const LoadResult loaded = LoadGame(TagTestGame(tags));
    ASSERT_TRUE(loaded.loaded) << GameData_FailureText();
    const TagList* sprite = Tag_GetTags(3, ASSET_SPRITE);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->tags.size(), 2u);
    EXPECT_STREQ(sprite->tags[1], "boss");
    // The record's texts are the interned ones: a search by a fresh copy finds them.
    const char* search[] = {"boss"};
    EXPECT_TRUE(Tag_HasTags(3, ASSET_SPRITE, search, 1, true));
    EXPECT_EQ(Tag_GetTags(3, ASSET_ROOM), nullptr);
    const char* ui[] = {"ui"};
    EXPECT_TRUE(Tag_HasTags(3, ASSET_OBJECT, ui, 1, true)) << "keyed by type as well as index";
    Tag_Reset();
    GameData_Free();
}

TEST(TagChunk, UnknownVersionLeavesTheMapsEmptyAndLoadingGoesOn) {
    datafile::TagsDesc tags;
    tags.version = 2;
    tags.tags = {"enemy"};
    tags.assets = {{TagTestKey(0, ASSET_SPRITE), {"enemy"}}};
    Tag_RegisterLoader();
    const LoadResult loaded = LoadGame(TagTestGame(tags));
    EXPECT_TRUE(loaded.loaded);
    EXPECT_NE(loaded.loadText.find("unknown TAGS_VERSION:2 expected:1\n"), std::string::npos) << loaded.loadText;
    EXPECT_EQ(Tag_GetTags(0, ASSET_SPRITE), nullptr);
    GameData_Free();
}

TEST(TagChunk, DamagedChunksFailTheLoad) {
    struct DamageCase {
        const char* what;
        std::vector<uint8_t> data;
    };
    const DamageCase cases[] = {
        {"no version word", {1, 0}},
        {"tag count past the chunk", {1, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
        {"tag text outside the file", {1, 0, 0, 0, 1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
        {"asset record outside the file", {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F}},
    };
    Tag_RegisterLoader();
    for (const DamageCase& test : cases) {
        datafile::GameDataDescription game = datafile::DataFile_SampleGame();
        game.extraChunks.push_back({"TAGS", test.data, ""});
        const LoadResult loaded = LoadGame(game);
        EXPECT_FALSE(loaded.loaded) << test.what;
        EXPECT_NE(GameData_FailureText().find("TAGS"), std::string::npos) << test.what << GameData_FailureText();
        GameData_Free();
    }
}

TEST(TagDatabase, AddRemoveAndTestFollowTheirRules) {
    Tag_Reset();
    const char* enemy[] = {"enemy"};
    const char* twice[] = {"enemy", "enemy"};
    EXPECT_TRUE(Tag_AddTags(4, ASSET_SPRITE, twice, 2));
    EXPECT_FALSE(Tag_AddTags(4, ASSET_SPRITE, enemy, 1)) << "a tag the asset has is not added again";
    EXPECT_EQ(Tag_GetTags(4, ASSET_SPRITE)->tags.size(), 1u);
    EXPECT_FALSE(Tag_AddTags(-1, ASSET_SPRITE, enemy, 1));

    struct HasCase {
        std::vector<const char*> tags;
        bool all;
        bool expected;
    };
    const HasCase hasCases[] = {
        {{}, true, true},                       // nothing asked: all holds
        {{}, false, false},                     // nothing asked: none is found
        {{"enemy", "never-seen"}, true, true},  // a text no asset ever had is dropped first
        {{"never-seen"}, false, false},
        {{"enemy"}, false, true},
    };
    for (const HasCase& test : hasCases) {
        std::vector<const char*> tags = test.tags;
        EXPECT_EQ(Tag_HasTags(4, ASSET_SPRITE, tags.data(), static_cast<int32_t>(tags.size()), test.all), test.expected);
    }
    const char* boss[] = {"boss"};
    Tag_AddTags(5, ASSET_SPRITE, boss, 1);
    const char* absent[] = {"boss"};
    EXPECT_FALSE(Tag_HasTags(4, ASSET_SPRITE, absent, 1, true)) << "a known tag the asset lacks";

    const char* removeEnemy[] = {"enemy"};
    EXPECT_TRUE(Tag_RemoveTags(4, ASSET_SPRITE, removeEnemy, 1));
    EXPECT_FALSE(Tag_RemoveTags(4, ASSET_SPRITE, removeEnemy, 1));
    EXPECT_FALSE(Tag_RemoveTags(9, ASSET_SPRITE, removeEnemy, 1)) << "an untagged asset";
    EXPECT_TRUE(Tag_ClearTags(5, ASSET_SPRITE));
    EXPECT_FALSE(Tag_ClearTags(6, ASSET_SPRITE));
    Tag_Reset();
}

TEST(TagDatabase, InternWithoutAddingDropsUnknownAndAddingDropsEmpty) {
    Tag_Reset();
    const char* known[] = {"red"};
    Tag_AddTags(0, ASSET_OBJECT, known, 1);
    std::string copy = "red";
    const char* lookups[] = {"blue", copy.c_str(), ""};
    EXPECT_EQ(Tag_Intern(lookups, 3, false), 1);
    EXPECT_EQ(lookups[0], Tag_GetTags(0, ASSET_OBJECT)->tags[0]) << "the interned copy replaces the text";
    const char* adding[] = {"", "green"};
    EXPECT_EQ(Tag_Intern(adding, 2, true), 1);
    EXPECT_STREQ(adding[0], "green");
    Tag_Reset();
}

TEST_F(TagBuiltins, AssetLookupByNameFollowsTheTypeOrder) {
    Function_Add("asset_get_index", F_asset_get_index, 1);
    EXPECT_EQ(Real(F_asset_get_index, {Text("sprShared")}), 1) << "the object wins over the sprite";
    EXPECT_EQ(Real(F_asset_get_type, {Text("sprShared")}), ASSET_OBJECT);
    EXPECT_EQ(Real(F_asset_get_type, {Text("sprHero")}), ASSET_SPRITE);
    EXPECT_EQ(Real(F_asset_get_type, {Text("nothing")}), -1);
    EXPECT_EQ(Real(F_asset_get_index, {Text("nothing")}), -1);
    EXPECT_EQ(Real(F_asset_get_index, {Text("c_red")}), 255) << "a builtin constant's value";
    EXPECT_STREQ(Asset_GetName(1, ASSET_SPRITE), "sprHero");
    EXPECT_EQ(Asset_GetName(0, ASSET_SOUND), nullptr);
    EXPECT_EQ(Asset_GetName(0, 9), nullptr);
    EXPECT_EQ(Asset_GetName(7, ASSET_SPRITE), nullptr);
    Function_FreeTable();
}

TEST_F(TagBuiltins, ChangeBuiltinsCheckTheirArguments) {
    struct ErrorCase {
        QKBuiltinRoutine routine;
        std::vector<RValue> arguments;
        const char* message;
    };
    const ErrorCase cases[] = {
        {F_asset_add_tags, {Number(0), Text("x")}, "asset_add_tags() - asset type argument is required"},
        {F_asset_has_tags, {Number(0), Text("x")}, "asset_has_tag() - asset type argument is required"},
        {F_asset_has_tags, {Number(0)}, "asset_has_tag() - wrong number of arguments"},
        {F_asset_remove_tags, {Number(0), Text("x"), Number(1), Number(2)},
         "asset_remove_tags() - wrong number of arguments"},
        {F_asset_clear_tags, {Number(0)}, "asset_clear_tags() - asset type argument is required"},
        {F_asset_get_tags, {Number(0)}, "asset_get_tags() - asset type argument is required"},
        {F_tag_get_asset_ids, {Text("x")}, "tag_get_asset_ids() - wrong number of arguments"},
        {F_tag_get_assets, {}, "tag_get_assets() - wrong number of arguments"},
    };
    for (const ErrorCase& test : cases) {
        EXPECT_EQ(ErrorOf([&] { Call(test.routine, test.arguments); }), test.message);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real(F_asset_add_tags, {Text("sprHero"), Number(3)}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "asset_add_tags: parameter 2 should be string or array of strings\n");
    EXPECT_EQ(Listed(F_asset_get_tags, {Text("sprHero")}), std::vector<std::string>{}) << "untagged";
}

TEST_F(TagBuiltins, TagsByNameOrIndexAndTheListings) {
    EXPECT_EQ(Real(F_asset_add_tags, {Text("sprHero"), Tags({"enemy", "boss"})}), 1);
    EXPECT_EQ(Real(F_asset_add_tags, {Number(0), Text("enemy"), Number(ASSET_OBJECT)}), 1);
    EXPECT_EQ(Real(F_asset_add_tags, {Text("sprShared"), Text("ui")}), 1);  // the object
    EXPECT_EQ(Listed(F_asset_get_tags, {Number(1), Number(ASSET_SPRITE)}),
              (std::vector<std::string>{"enemy", "boss"}));
    EXPECT_EQ(Real(F_asset_has_tags, {Text("sprHero"), Tags({})}), 1);
    EXPECT_EQ(Real(F_asset_has_any_tag, {Text("sprHero"), Tags({})}), 0);
    EXPECT_EQ(Real(F_asset_has_any_tag, {Text("sprHero"), Tags({"ui", "boss"})}), 1);

    std::vector<std::string> all = Listed(F_tag_get_asset_ids, {Text("enemy"), Number(-1)});
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"0", "1"})) << "every type";
    EXPECT_EQ(Listed(F_tag_get_asset_ids, {Tags({"enemy"}), Number(ASSET_SPRITE)}), std::vector<std::string>{"1"});
    std::vector<std::string> names = Listed(F_tag_get_assets, {Tags({"enemy", "ui"})});
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"oPlayer", "sprHero", "sprShared"}));
    EXPECT_EQ(Real(F_asset_clear_tags, {Text("sprHero")}), 1);
    EXPECT_EQ(Listed(F_asset_get_tags, {Text("sprHero")}), std::vector<std::string>{});
}

TEST(LanguageChunk, LoadsTheTableOrEmptiesIt) {
    Language_RegisterLoader();
    datafile::LanguageTableDesc table;
    table.languageCount = 2;
    table.entryCount = 2;
    table.entryNames = {"greeting", "farewell"};
    table.languages = {{"English", "GB", {"Hello", "Bye"}}, {"Deutsch", std::nullopt, {"Hallo", std::nullopt}}};
    datafile::GameDataDescription game = datafile::DataFile_SampleGame();
    game.languages = table;
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    const LanguageTable& loaded = Language_Table();
    EXPECT_EQ(loaded.current, 0);
    ASSERT_EQ(loaded.languages.size(), 2u);
    EXPECT_STREQ(loaded.entryNames[1], "farewell");
    EXPECT_STREQ(loaded.languages[1].texts[0], "Hallo");
    EXPECT_EQ(loaded.languages[1].texts[1], nullptr);
    EXPECT_EQ(loaded.languages[1].region, nullptr);

    const struct {
        int32_t languages, entries;
    } emptying[] = {{2, 0}, {0, 2}, {-1, 2}};
    for (const auto& counts : emptying) {
        datafile::LanguageTableDesc empty;
        empty.languageCount = counts.languages;
        empty.entryCount = counts.entries;
        game.languages = empty;
        ASSERT_TRUE(LoadGame(game).loaded);
        EXPECT_EQ(Language_Table().current, -1);
        EXPECT_TRUE(Language_Table().languages.empty());
    }
    // Counts promising more records than the chunk holds.
    datafile::LanguageTableDesc overlong;
    overlong.languageCount = 1000;
    overlong.entryCount = 1000;
    game.languages = overlong;
    EXPECT_FALSE(LoadGame(game).loaded);
    EXPECT_NE(GameData_FailureText().find("LANG"), std::string::npos) << GameData_FailureText();
    EXPECT_EQ(Language_Table().current, -1);
    GameData_Free();
}
