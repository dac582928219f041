// The asset tag builtins and the reading of their tag arguments.
#include <cstdint>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Support/Support_Console.h"
#include "Files/Tags/Tag_Manager.h"

bool Tags_ReadNames(const RValue* args, int32_t argument, const char* builtin, std::vector<const char*>& names) {
    names.clear();
    const RValue* value = &args[argument];
    if (RValue_KindOf(value) == KIND_STRING) {
        names.push_back(RValue_GetCStringOrEmpty(value));
        return true;
    }
    if (RValue_KindOf(value) != KIND_ARRAY) {
        Console_Debug().Output("%s: parameter %d should be string or array of strings\n", builtin, argument + 1);
        return false;
    }
    RefDynamicArrayOfRValue* array = value->array;
    if (array == nullptr || (array->items == nullptr && array->length > 0)) {
        Console_Debug().Output("%s: array parameter %d invalid\n", builtin, argument + 1);
        return false;
    }
    for (int32_t i = 0; i < array->length; ++i) {
        const char* text = RValue_GetCString(Array_ElementAt(array, i));
        if (text != nullptr) names.push_back(text);
    }
    return true;
}

namespace {

// The result of the listing builtins: a new empty array, set before any check.
RefDynamicArrayOfRValue* ResourceTagsNewResultArray(RValue* result) {
    RefDynamicArrayOfRValue* array = Array_New();
    Array_ClaimOwner(array);
    RValue_Free(result);
    result->array = array;
    result->flags = 0;
    result->kind = KIND_ARRAY;
    return array;
}

// The asset of a tag builtin: a name resolved across every asset type, or an index whose type
// is the argument at `typeArgument`, which must then be present. False once the error is raised.
bool ResourceTagsReadAsset(int32_t argc, const RValue* args, int32_t typeArgument, const char* builtin,
                           int32_t& index, int32_t& type) {
    if (RValue_KindOf(&args[0]) == KIND_STRING) {
        AssetKind kind = ASSET_UNKNOWN;
        index = Asset_Find(RValue_GetCStringOrEmpty(&args[0]), &kind);
        type = kind;
        return true;
    }
    if (argc <= typeArgument) {
        Code_Error("%s() - asset type argument is required", builtin);
        return false;
    }
    index = QKGetInt32(args, 0);
    type = QKGetInt32(args, typeArgument);
    return true;
}

enum class ResourceTagChange { Add, Remove, HasAll, HasAny };

// asset_add_tags, asset_remove_tags, asset_has_tags and asset_has_any_tag: asset, tags, [type].
void ResourceTagsChange(RValue* result, int32_t argc, RValue* args, ResourceTagChange change, const char* builtin) {
    Builtin_ReturnReal(result, 0.0);
    if (argc != 2 && argc != 3) {
        Code_Error("%s() - wrong number of arguments", builtin);
        return;
    }
    int32_t index = -1;
    int32_t type = -1;
    if (!ResourceTagsReadAsset(argc, args, 2, builtin, index, type)) return;
    std::vector<const char*> tags;
    if (!Tags_ReadNames(args, 1, builtin, tags)) return;
    const auto count = static_cast<int32_t>(tags.size());
    bool answer = false;
    switch (change) {
    case ResourceTagChange::Add: answer = Tag_AddTags(index, type, tags.data(), count); break;
    case ResourceTagChange::Remove: answer = Tag_RemoveTags(index, type, tags.data(), count); break;
    case ResourceTagChange::HasAll: answer = Tag_HasTags(index, type, tags.data(), count, true); break;
    case ResourceTagChange::HasAny: answer = Tag_HasTags(index, type, tags.data(), count, false); break;
    }
    Builtin_ReturnReal(result, answer ? 1.0 : 0.0);
}

}  // namespace

QK_BUILTIN(F_asset_add_tags) { ResourceTagsChange(result, argc, args, ResourceTagChange::Add, "asset_add_tags"); }
QK_BUILTIN(F_asset_remove_tags) {
    ResourceTagsChange(result, argc, args, ResourceTagChange::Remove, "asset_remove_tags");
}
// Its texts name the builtin in the singular.
QK_BUILTIN(F_asset_has_tags) { ResourceTagsChange(result, argc, args, ResourceTagChange::HasAll, "asset_has_tag"); }
QK_BUILTIN(F_asset_has_any_tag) {
    ResourceTagsChange(result, argc, args, ResourceTagChange::HasAny, "asset_has_any_tag");
}

QK_BUILTIN(F_asset_clear_tags) {
    Builtin_ReturnReal(result, 0.0);
    if (argc != 1 && argc != 2) {
        Code_Error("asset_clear_tags() - wrong number of arguments");
        return;
    }
    int32_t index = -1;
    int32_t type = -1;
    if (!ResourceTagsReadAsset(argc, args, 1, "asset_clear_tags", index, type)) return;
    Builtin_ReturnReal(result, Tag_ClearTags(index, type) ? 1.0 : 0.0);
}

QK_BUILTIN(F_asset_get_tags) {
    RefDynamicArrayOfRValue* names = ResourceTagsNewResultArray(result);
    if (argc != 1 && argc != 2) {
        Code_Error("asset_get_tags() - wrong number of arguments");
        return;
    }
    int32_t index = -1;
    int32_t type = -1;
    if (!ResourceTagsReadAsset(argc, args, 1, "asset_get_tags", index, type)) return;
    const TagList* list = Tag_GetTags(index, type);
    if (list == nullptr) return;
    Array_Resize(names, static_cast<int32_t>(list->tags.size()));
    for (size_t i = 0; i < list->tags.size(); ++i) {
        RValue_SetString(Array_ElementAt(names, static_cast<int32_t>(i)), list->tags[i]);
    }
}

QK_BUILTIN(F_tag_get_asset_ids) {
    RefDynamicArrayOfRValue* ids = ResourceTagsNewResultArray(result);
    if (argc != 2) {
        Code_Error("tag_get_asset_ids() - wrong number of arguments");
        return;
    }
    std::vector<const char*> tags;
    if (!Tags_ReadNames(args, 0, "tag_get_asset_ids", tags)) return;
    const std::vector<int32_t> found =
        Tag_GetAssetIds(tags.data(), QKGetInt32(args, 1), static_cast<int32_t>(tags.size()));
    Array_Resize(ids, static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) RValue_SetReal(Array_ElementAt(ids, static_cast<int32_t>(i)), found[i]);
}

QK_BUILTIN(F_tag_get_assets) {
    RefDynamicArrayOfRValue* names = ResourceTagsNewResultArray(result);
    if (argc != 1) {
        Code_Error("tag_get_assets() - wrong number of arguments");
        return;
    }
    std::vector<const char*> tags;
    if (!Tags_ReadNames(args, 0, "tag_get_assets", tags)) return;
    const std::vector<const char*> found = Tag_GetAssets(tags.data(), static_cast<int32_t>(tags.size()));
    Array_Resize(names, static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        RValue_SetString(Array_ElementAt(names, static_cast<int32_t>(i)), found[i]);
    }
}
