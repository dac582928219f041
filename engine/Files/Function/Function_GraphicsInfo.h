// Information and texture builtins of the graphics group: what sprites and fonts consist of,
// where their frames lie on texture pages (UV sets), texture references and sizes, and the
// global texture scale.
#pragma once

#include <span>

#include "Files/Function/Function_Args.h"

struct TexturePageEntry;

// The 8 numbers of a UV set: left u, top v, right u, bottom v, x offset, y offset, width ratio,
// height ratio. Without an entry (or with a page not in use) the default set 0, 0, 1, 1, 0, 0, 1, 1.
void Texture_UVSet(const TexturePageEntry* entry, double out[8]);

std::span<const BuiltinTableEntry> GraphicsInfo_BuiltinRows();
