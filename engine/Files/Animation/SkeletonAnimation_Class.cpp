// Loading skeletal sprites, the per-instance state, posing, animation events and collisions.
#include "Files/Animation/SkeletonAnimation_Class.h"

#include <cmath>
#include <cstring>

#include "Files/Animation/SkeletonAnimation_Scramble.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Value.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"
#include "Files/Object/Object_Events.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_FrameTimer.h"

namespace {
constexpr int32_t kSkeletonAnimationUpdateEvent = 58;  // ev_animation_update
constexpr int32_t kSkeletonAnimationEvent = 59;        // ev_animation_event

int32_t g_skeletonEventData = -1;

// The page images of the load in progress; textures are made from them in order.
const std::vector<SkeletonPageImage>* g_skeletonLoadPages = nullptr;
size_t g_skeletonNextPage = 0;

void SkeletonClass_CreatePageTexture(skel::AtlasPage& page, const std::string&) {
    if (g_skeletonLoadPages == nullptr || g_skeletonLoadPages->empty()) return;
    const SkeletonPageImage& image = (*g_skeletonLoadPages)[g_skeletonNextPage];
    if (g_skeletonNextPage + 1 < g_skeletonLoadPages->size()) ++g_skeletonNextPage;
    const int32_t id = GR_Texture_CreateFromPixels(image.width, image.height, image.data, image.length);
    page.rendererObject = reinterpret_cast<void*>(intptr_t(id) + 1);  // 0 stays "no texture"
    page.width = image.width;
    page.height = image.height;
}

int32_t SkeletonClass_PageTextureId(const skel::AtlasPage& page) {
    return page.rendererObject != nullptr ? int32_t(reinterpret_cast<intptr_t>(page.rendererObject) - 1) : -1;
}

void SkeletonClass_DisposePageTexture(skel::AtlasPage& page) {
    const int32_t id = SkeletonClass_PageTextureId(page);
    if (id >= 0) GR_Texture_Free(id);
}

// A file beside the skeleton: from the save folder when it is there, else the program folder.
bool SkeletonClass_ReadFile(const std::string& path, std::string& bytes) {
    const std::string found = File_FindSaveThenBundle(path.c_str());
    return !found.empty() && File_ReadAll(found.c_str(), bytes);
}

// Page textures of a skeleton loaded from files: the page's PNG file, decoded at its own size.
void SkeletonClass_CreatePageTextureFromFile(skel::AtlasPage& page, const std::string& path) {
    std::string bytes;
    if (!SkeletonClass_ReadFile(path, bytes)) return;
    int32_t width = 0, height = 0;
    const uint8_t* pixels = PNG_DecodeFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()),
                                                 &width, &height, false);
    if (pixels != nullptr && width > 0 && height > 0) {
        const int32_t id = GR_Texture_CreateFromPixels(width, height, pixels, uint32_t(width) * uint32_t(height) * 4);
        if (id >= 0) {
            page.rendererObject = reinterpret_cast<void*>(intptr_t(id) + 1);
            page.width = width;
            page.height = height;
        }
    }
    ReadPNG_FreeCache();
}


float SkeletonClass_WrapPositive(float value, float range) {
    if (range <= 0) return value;
    return std::fmod(std::fmod(value, range) + range, range);
}

void SkeletonClass_FireEvent(int32_t track, const skel::Event* event) {
    CInstance* instance = SkeletonAnimation_CurrentInstance();
    if (event == nullptr || instance == nullptr) return;  // dropped while nothing is drawn
    const std::string& name = event->data != nullptr ? event->data->name : std::string();
    const std::string text = event->hasString ? event->stringValue
                             : event->data != nullptr ? event->data->stringValue : std::string();
    const DSMapPair pairs[] = {
        {"name", 0, name.c_str()},
        {"track", double(track), nullptr},
        {"integer", double(event->intValue), nullptr},
        {"float", double(event->floatValue), nullptr},
        {"string", 0, text.c_str()},
    };
    const int32_t map = DS_MapCreateFromPairs(5, pairs);
    const int32_t previous = g_skeletonEventData;
    g_skeletonEventData = map;
    Perform_Event(instance, instance, EVENT_OTHER, kSkeletonAnimationEvent);
    {
        DsMutexHold hold;
        DS_MapDestroyById(map);
    }
    g_skeletonEventData = previous;
}

void SkeletonClass_OnStateEvent(skel::AnimationState*, skel::EventType type, skel::TrackEntry* entry,
                                const skel::Event* event) {
    if (type == skel::EventType::Event) SkeletonClass_FireEvent(entry != nullptr ? entry->trackIndex : 0, event);
}
}  // namespace

void SkeletonAnimation_ListAddText(int32_t list, const char* text) {
    CDS_List* target = DS_ListGetOrError(list);
    if (target == nullptr) return;
    ScopedRValue value;
    RValue_InitString(&value.value, text);
    target->Add(&value.value);
}

void SkeletonAnimation_ListClear(int32_t list) {
    if (CDS_List* target = g_DSLists.Get(list)) target->Clear();
}

// The drawing state's record of the instance being drawn: draw events, draw_self and skeletal
// sprite drawing all publish the instance there.
void SkeletonAnimation_SetCurrentInstance(CInstance* instance) { Draw_GetState().instanceBeingDrawn = instance; }
CInstance* SkeletonAnimation_CurrentInstance() { return Draw_GetState().instanceBeingDrawn; }
int32_t SkeletonAnimation_CurrentEventData() { return g_skeletonEventData; }

double SkeletonAnimation_FrameRate(const CSprite* sprite) {
    if (!GR_IsVersion2Game()) return g_RunRoom != nullptr ? double(g_RunRoom->GetSpeed()) : 30.0;
    if (sprite != nullptr && sprite->m_playbackSpeedType != SPRITE_SPEED_FRAMES_PER_GAME_FRAME) return sprite->m_playbackSpeed;
    return FrameTimer_Game().GetFPS();
}

// ---- CSkeletonSprite --------------------------------------------------------------------------

CSkeletonSprite::~CSkeletonSprite() {
    skel::SkeletonData_Dispose(m_data);
    skel::Clipper_Dispose(m_clipper);
    skel::Atlas_Dispose(m_atlas);
}

bool CSkeletonSprite::LoadFromTexts(const uint8_t* json, uint32_t jsonLength, const uint8_t* atlas,
                                    uint32_t atlasLength, const std::vector<SkeletonPageImage>& pages) {
    std::vector<uint8_t> jsonText(json, json + jsonLength), atlasText(atlas, atlas + atlasLength);
    SkeletonScramble_Undo(jsonText.data(), jsonText.size());
    SkeletonScramble_Undo(atlasText.data(), atlasText.size());
    g_skeletonLoadPages = &pages;
    g_skeletonNextPage = 0;
    m_atlas = skel::Atlas_Create(reinterpret_cast<const char*>(atlasText.data()), atlasText.size(), "",
                                 SkeletonClass_CreatePageTexture, SkeletonClass_DisposePageTexture, &m_error);
    g_skeletonLoadPages = nullptr;
    if (m_atlas == nullptr) return false;
    skel::Skeleton_SetYDown(true);
    m_data = skel::SkeletonData_ReadJson(reinterpret_cast<const char*>(jsonText.data()), jsonText.size(), m_atlas,
                                         1.0f, &m_error);
    return m_data != nullptr;
}

bool CSkeletonSprite::LoadFromFile(const char* path) {
    if (path == nullptr) return false;
    const std::string full = path;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i)
        if (Path_IsSeparator(full[i])) start = i + 1;
    std::string name = full.substr(start);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return LoadAtlasAndJson(name, full.substr(0, start));
}

bool CSkeletonSprite::LoadAtlasAndJson(const std::string& name, const std::string& directory) {
    std::string atlasText, jsonText;
    if (!SkeletonClass_ReadFile(directory + name + ".atlas", atlasText) ||
        !SkeletonClass_ReadFile(directory + name + ".json", jsonText))
        return false;
    g_skeletonLoadPages = nullptr;
    m_atlas = skel::Atlas_Create(atlasText.data(), atlasText.size(), directory, SkeletonClass_CreatePageTextureFromFile,
                                 SkeletonClass_DisposePageTexture, &m_error);
    if (m_atlas == nullptr) {
        Console_Debug().Output("Error: %s\n", m_error.c_str());
        return false;
    }
    tagIConsole& console = Console_Debug();
    if (!m_atlas->regions.empty()) {
        const skel::AtlasRegion& region = *m_atlas->regions[0];
        console.Output("First region name: %s, x: %d, y: %d\n", region.name.c_str(), region.x, region.y);
    }
    if (!m_atlas->pages.empty()) {
        const skel::AtlasPage& page = *m_atlas->pages[0];
        console.Output("First page name: %s, size: %d, %d\n", page.name.c_str(), page.width, page.height);
    }
    skel::Skeleton_SetYDown(true);
    m_data = skel::SkeletonData_ReadJson(jsonText.data(), jsonText.size(), m_atlas, 1.0f, &m_error);
    if (m_data == nullptr) {
        console.Output("Error: %s\n", m_error.c_str());
        return false;
    }
    console.Output("Default skin name: %s\n", m_data->defaultSkin != nullptr ? m_data->defaultSkin->name.c_str() : "");
    return true;
}

skel::Clipper* CSkeletonSprite::Clipper() {
    if (m_clipper == nullptr) m_clipper = skel::Clipper_Create();
    return m_clipper;
}

void CSkeletonSprite::ListAnimations(int32_t list) const {
    if (m_data == nullptr) return;
    for (auto& animation : m_data->animations) SkeletonAnimation_ListAddText(list, animation->name.c_str());
}
void CSkeletonSprite::ListSkins(int32_t list) const {
    if (m_data == nullptr) return;
    for (auto& skin : m_data->skins) SkeletonAnimation_ListAddText(list, skin->name.c_str());
}
void CSkeletonSprite::ListBones(int32_t list) const {
    if (m_data == nullptr) return;
    for (auto& bone : m_data->bones) SkeletonAnimation_ListAddText(list, bone->name.c_str());
}
void CSkeletonSprite::ListSlots(int32_t list) const {
    if (m_data == nullptr) return;
    for (auto& slot : m_data->slots) SkeletonAnimation_ListAddText(list, slot->name.c_str());
}
void CSkeletonSprite::GetSlotData(int32_t list) const {
    if (m_data == nullptr || DS_ListGetOrError(list) == nullptr) return;
    for (auto& slot : m_data->slots) {
        const DSMapPair pairs[] = {
            {"name", 0, slot->name.c_str()},
            {"bone", 0, slot->bone->name.c_str()},
            {"attachment", 0, slot->attachmentName.empty() ? "(none)" : slot->attachmentName.c_str()},
        };
        DS_ListAddMapById(list, DS_MapCreateFromPairs(3, pairs));
    }
}
int32_t CSkeletonSprite::GetAtlasPageCount() const { return m_atlas != nullptr ? int32_t(m_atlas->pages.size()) : 0; }
int32_t CSkeletonSprite::GetAtlasPageTexture(int32_t page) const {
    if (m_atlas == nullptr || m_atlas->pages.empty()) return -1;
    if (page < 0 || size_t(page) >= m_atlas->pages.size()) page = 0;
    return SkeletonClass_PageTextureId(*m_atlas->pages[size_t(page)]);
}

// ---- CSkeletonInstance: life ------------------------------------------------------------------

CSkeletonInstance::CSkeletonInstance(CSkeletonSprite* sprite) : m_sprite(sprite) {
    if (sprite != nullptr && sprite->Data() != nullptr) Init(sprite->Data());
}

CSkeletonInstance::~CSkeletonInstance() { ClearFields(); }

void CSkeletonInstance::ClearFields() {
    skel::AnimationState_Dispose(m_state);
    skel::AnimationStateData_Dispose(m_stateData);
    skel::Bounds_Dispose(m_bounds);
    skel::Skeleton_Dispose(m_skeleton);
    for (OwnAttachment& own : m_own) skel::Atlas_Dispose(own.atlas);
    m_own.clear();
    m_state = nullptr, m_stateData = nullptr, m_bounds = nullptr, m_skeleton = nullptr;
    m_currentAnimation = nullptr, m_data = nullptr;
    m_frame = 0, m_direction = 0, m_dirty = false, m_posed = false;
}

void CSkeletonInstance::Init(skel::SkeletonData* data) {
    ClearFields();
    m_data = data;
    m_skeleton = skel::Skeleton_Create(data);
    skel::Bone* root = m_skeleton->RootBone();
    m_rootScaleX = root != nullptr ? root->scaleX : 1.0f;
    m_rootScaleY = root != nullptr ? root->scaleY : 1.0f;
    m_stateData = skel::AnimationStateData_Create(data);
    m_state = skel::AnimationState_Create(m_stateData);
    m_state->listener = SkeletonClass_OnStateEvent;
    if (!data->animations.empty()) SetAnimation(nullptr);
    skel::Skeleton_SetSkin(m_skeleton, data->defaultSkin);
    skel::Skeleton_SetSlotsToSetupPose(m_skeleton);
    m_bounds = skel::Bounds_Create();
}

void CSkeletonInstance::CopyFrom(const CSkeletonInstance& source) {
    if (source.m_data == nullptr) return;
    m_sprite = source.m_sprite;
    Init(source.m_data);
    skel::TrackEntry* track = skel::AnimationState_GetCurrent(source.m_state, 0);
    SetAnimation(track != nullptr ? track->animation->name.c_str() : nullptr);
    skel::Skeleton_SetSkin(m_skeleton, source.m_skeleton->skin != nullptr ? source.m_skeleton->skin : m_data->defaultSkin);
    skel::Skeleton_SetSlotsToSetupPose(m_skeleton);
    for (const OwnAttachment& own : source.m_own) {
        OwnAttachment copy;
        copy.slotName = own.slotName;
        copy.attachment = std::make_unique<skel::Attachment>(*own.attachment);
        const skel::AtlasRegion* region = own.attachment->region;
        copy.atlas = skel::Atlas_CreateSingle(region->page->rendererObject, region->page->width, region->page->height,
                                              region->name, region->width, region->height, region->u, region->v,
                                              region->u2, region->v2);
        skel::Attachment_SetRegion(*copy.attachment, copy.atlas->regions[0].get());
        m_own.push_back(std::move(copy));
    }
    for (size_t i = 0; i < source.m_skeleton->slots.size(); ++i) {
        const skel::Attachment* attachment = source.m_skeleton->slots[i].attachment;
        const char* slot = m_skeleton->slots[i].data->name.c_str();
        SetAttachment(slot, attachment != nullptr ? attachment->name.c_str() : nullptr, false);
    }
    m_stateData->mixes.clear();
    for (const auto& mix : source.m_stateData->mixes)
        skel::AnimationStateData_SetMixByName(m_stateData, mix.from->name, mix.to->name, mix.duration);
    m_drawCollision = source.m_drawCollision;
    if (source.m_posed)
        Pose(source.m_frame, source.m_lastX, source.m_lastY, source.m_lastScaleX * source.m_lastFlipX / m_rootScaleX,
             source.m_lastScaleY * source.m_lastFlipY / m_rootScaleY, -source.m_lastRotation, nullptr, nullptr);
    m_direction = 0;
    m_dirty = false;
}

// ---- Posing -----------------------------------------------------------------------------------

float CSkeletonInstance::GetTrackFrameCount(const CSprite* sprite, int32_t track) {
    skel::TrackEntry* entry = m_state != nullptr ? skel::AnimationState_GetCurrent(m_state, track) : nullptr;
    if (entry == nullptr) return 0;
    return float(double(entry->animation->duration) * SkeletonAnimation_FrameRate(sprite));
}

void CSkeletonInstance::Pose(float frame, float x, float y, float xscale, float yscale, float angle,
                             CInstance* instance, const CSprite* sprite) {
    if (m_skeleton == nullptr) return;
    skel::Skeleton_SetYDown(true);
    const float sx = m_rootScaleX * xscale, sy = m_rootScaleY * yscale;
    const float flipX = sx < 0 ? -1.0f : 1.0f, flipY = sy < 0 ? -1.0f : 1.0f;
    skel::Bone* root = m_skeleton->RootBone();
    const float rootScaleX = std::fabs(sx), rootScaleY = std::fabs(sy), rotation = -angle;
    const bool same = m_posed && !m_dirty && frame == m_frame && x == m_lastX && y == m_lastY &&
                      rootScaleX == m_lastScaleX && rootScaleY == m_lastScaleY && flipX == m_lastFlipX &&
                      flipY == m_lastFlipY && rotation == m_lastRotation;
    if (same && instance == nullptr) return;
    if (!same) {
        m_skeleton->scaleX = flipX, m_skeleton->scaleY = flipY;
        m_skeleton->x = x, m_skeleton->y = y;
        root->scaleX = rootScaleX, root->scaleY = rootScaleY, root->rotation = rotation;
        const float n = GetTrackFrameCount(sprite, 0);
        if (n > 0 && m_currentAnimation != nullptr) {
            float next = SkeletonClass_WrapPositive(frame, n);
            float old = SkeletonClass_WrapPositive(m_frame, n);
            if (m_dirty || next != old) {
                const int32_t previousDirection = m_direction;
                int32_t direction = 0;
                if (std::fabs(next - old) < n / 2) direction = next > old ? 1 : (next < old ? -1 : 0);
                if (previousDirection == 1 && next < old) next += n;
                if (previousDirection == -1 && next > old) old += n;
                m_direction = direction;
                if (old - next >= n - 1) next += n;
                skel::AnimationState_Update(m_state, (next - old) / n * m_currentAnimation->duration);
            }
        }
        // Each pose starts from the setup values the animation keys are relative to.
        skel::Skeleton_SetBonesToSetupPose(m_skeleton);
        root->scaleX = rootScaleX, root->scaleY = rootScaleY, root->rotation = rotation;
        skel::AnimationState_Apply(m_state, m_skeleton);
        root->scaleX = rootScaleX, root->scaleY = rootScaleY, root->rotation = rotation;
        m_frame = frame, m_lastX = x, m_lastY = y, m_lastFlipX = flipX, m_lastFlipY = flipY;
        m_lastScaleX = rootScaleX, m_lastScaleY = rootScaleY, m_lastRotation = rotation;
        m_posed = true;
        m_dirty = false;
    }
    if (instance != nullptr) Perform_Event(instance, instance, EVENT_OTHER, kSkeletonAnimationUpdateEvent);
    skel::Skeleton_UpdateWorldTransform(m_skeleton);
    skel::Bounds_Update(m_bounds, m_skeleton, true);
}

void CSkeletonInstance::PoseAtTime(float time, float x, float y, float xscale, float yscale, float angle) {
    const float duration = m_currentAnimation != nullptr ? m_currentAnimation->duration : 0.0f;
    const float frame = duration > 0 ? std::floor(time / duration * GetTrackFrameCount(nullptr, 0) + 0.5f) : 0.0f;
    Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
}
