#include "Files/Function/Function_GameData.h"

#include <utility>

#include "Files/Code/Code_Function.h"

namespace {
std::vector<FunctionRefRecord> g_refs;
bool g_newerFormats = false;
CodeLinkRecord* g_link = nullptr;
}  // namespace

bool Function_RegisterLoadedRefs(std::vector<FunctionRefRecord> records, bool newerFormats) {
    g_refs = std::move(records);
    g_newerFormats = newerFormats;
    return true;
}

void Function_RegisterLinkSlots(CodeLinkRecord* link) {
    g_link = link;
    if (link != nullptr) Function_ResolveLinkSlots(link);
}

const std::vector<FunctionRefRecord>& Function_LoadedRefs() { return g_refs; }
bool Function_LoadedRefsNewerFormats() { return g_newerFormats; }
CodeLinkRecord* Function_LinkSlots() { return g_link; }

void Function_ClearLoadedRefs() {
    g_refs.clear();
    g_refs.shrink_to_fit();
    g_newerFormats = false;
    g_link = nullptr;
}
