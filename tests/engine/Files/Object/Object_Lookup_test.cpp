#include <gtest/gtest.h>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Platform/CInstance.h"

TEST(InstanceLookup, FindsByIdAndNeverLooksUpNegativeIds) {
    CInstance first(100001), second(100001 + 8192);  // same bucket
    Instance_AddToTable(&first);
    Instance_AddToTable(&second);
    EXPECT_EQ(Instance_FindByID(100001), &first);
    EXPECT_EQ(Instance_FindByID(100001 + 8192), &second);
    EXPECT_EQ(Instance_FindByID(100002), nullptr);
    EXPECT_EQ(Instance_FindByID(-4), nullptr);  // noone
    Instance_RemoveFromTable(&first);
    EXPECT_EQ(Instance_FindByID(100001), nullptr);
    EXPECT_EQ(Instance_FindByID(100001 + 8192), &second);
    Instance_ClearTable();
    EXPECT_EQ(Instance_FindByID(100001 + 8192), nullptr);
}

TEST(ObjectLookup, NamesAndTheEndOfARun) {
    EXPECT_EQ(Object_FindByIndex(0), nullptr);  // no game loaded
    EXPECT_STREQ(Object_GetName(0), "<undefined>");
    Object_CreateTable();
    Object_AddToTable(new CObjectTS(0, "oGrid"));
    Object_AddToTable(new CObjectTS(1, nullptr));
    Object_AddToTable(new CObjectTS(2, "hidden"));
    Object_SetLoadedCount(2);
    Object_SetExtraIndex(2);
    EXPECT_STREQ(Object_GetName(0), "oGrid");
    EXPECT_STREQ(Object_GetName(1), "<undefined>");
    EXPECT_TRUE(Object_Exists(2));
    EXPECT_FALSE(Object_Exists(3));
    Object_FreeTable();  // destroys every record; LeakSanitizer checks it
    EXPECT_EQ(Object_FindByIndex(0), nullptr);
    EXPECT_EQ(Object_LoadedCount(), 0);
    EXPECT_EQ(Object_ExtraIndex(), 0);
}
