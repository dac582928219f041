// Atlas text: pages and their regions, one directive per line (see README.md).
#include <sstream>

#include "layers/skeleton/Skeleton.h"

namespace skel {
namespace {
void AtlasText_ComputeUVs(AtlasRegion& region) {
  const AtlasPage& page = *region.page;
  if (page.width <= 0 || page.height <= 0) return;
  const int w = region.rotate ? region.height : region.width;
  const int h = region.rotate ? region.width : region.height;
  region.u = float(region.x) / float(page.width);
  region.v = float(region.y) / float(page.height);
  region.u2 = float(region.x + w) / float(page.width);
  region.v2 = float(region.y + h) / float(page.height);
}

bool AtlasText_ReadInts(std::istringstream& in, int* a, int* b) { return bool(in >> *a >> *b); }
}  // namespace

Atlas* Atlas_Create(const char* text, size_t length, const std::string& directory, const PageCreateFn& create,
                    const PageDisposeFn& dispose, std::string* error) {
  Atlas* atlas = Memory_New<Atlas>();
  if (atlas == nullptr) return nullptr;
  atlas->dispose = dispose;
  std::istringstream lines(std::string(text != nullptr ? text : "", text != nullptr ? length : 0));
  std::string line;
  AtlasPage* page = nullptr;
  AtlasRegion* region = nullptr;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "atlas line " + std::to_string(lineNumber) + ": " + why;
    atlas->dispose = nullptr;  // pages made so far have textures only if create ran; dispose them
    for (auto& p : atlas->pages)
      if (dispose) dispose(*p);
    Memory_Delete(atlas);
    return nullptr;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) continue;
    std::string rest;
    std::getline(in >> std::ws, rest);
    std::istringstream values(rest);
    if (key == "page") {
      if (rest.empty()) return fail("page without a name");
      atlas->pages.push_back(std::make_unique<AtlasPage>());
      page = atlas->pages.back().get();
      page->name = rest;
      region = nullptr;
    } else if (key == "region") {
      if (page == nullptr) return fail("region before any page");
      if (rest.empty()) return fail("region without a name");
      atlas->regions.push_back(std::make_unique<AtlasRegion>());
      region = atlas->regions.back().get();
      region->name = rest;
      region->page = page;
    } else if (key == "size") {
      int w, h;
      if (!AtlasText_ReadInts(values, &w, &h) || w < 0 || h < 0) return fail("bad size");
      if (region != nullptr) {
        region->width = w, region->height = h;
        region->originalWidth = w, region->originalHeight = h;
      } else if (page != nullptr) {
        page->width = w, page->height = h;
      } else {
        return fail("size outside a page");
      }
    } else if (key == "premultiplied" && page != nullptr && region == nullptr) {
      int on;
      if (!(values >> on)) return fail("bad premultiplied flag");
      page->premultiplied = on != 0;
    } else if (region != nullptr && (key == "xy" || key == "orig" || key == "offset" || key == "rotate")) {
      if (key == "rotate") {
        int on;
        if (!(values >> on)) return fail("bad rotate flag");
        region->rotate = on != 0;
        continue;
      }
      int a, b;
      if (!AtlasText_ReadInts(values, &a, &b)) return fail("bad " + key);
      if (key == "xy") region->x = a, region->y = b;
      if (key == "orig") region->originalWidth = a, region->originalHeight = b;
      if (key == "offset") region->offsetX = a, region->offsetY = b;
    } else {
      return fail("unknown directive \"" + key + "\"");
    }
  }
  for (auto& p : atlas->pages)
    if (create) create(*p, directory + p->name);
  for (auto& r : atlas->regions) AtlasText_ComputeUVs(*r);
  return atlas;
}

Atlas* Atlas_CreateSingle(void* texture, int pageWidth, int pageHeight, const std::string& regionName, int width,
                          int height, float u, float v, float u2, float v2) {
  Atlas* atlas = Memory_New<Atlas>();
  if (atlas == nullptr) return nullptr;
  atlas->pages.push_back(std::make_unique<AtlasPage>());
  AtlasPage* page = atlas->pages.back().get();
  page->name = regionName;
  page->width = pageWidth, page->height = pageHeight;
  page->rendererObject = texture;
  atlas->regions.push_back(std::make_unique<AtlasRegion>());
  AtlasRegion* region = atlas->regions.back().get();
  region->name = regionName;
  region->page = page;
  region->width = region->originalWidth = width;
  region->height = region->originalHeight = height;
  region->u = u, region->v = v, region->u2 = u2, region->v2 = v2;
  return atlas;
}

void Atlas_Dispose(Atlas* atlas) {
  if (atlas == nullptr) return;
  if (atlas->dispose)
    for (auto& page : atlas->pages) atlas->dispose(*page);
  Memory_Delete(atlas);
}

AtlasRegion* Atlas_FindRegion(const Atlas* atlas, const std::string& name) {
  if (atlas == nullptr) return nullptr;
  for (auto& region : atlas->regions)
    if (region->name == name) return region.get();
  return nullptr;
}

}  // namespace skel
