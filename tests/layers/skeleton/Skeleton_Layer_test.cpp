#include <gtest/gtest.h>

#include <cstring>

#include "layers/skeleton/Skeleton.h"
#include "tests/support/Test_SkeletonFixture.h"

namespace {

struct SkeletonLayerFixture : ::testing::Test {
  skel::Atlas* atlas = nullptr;
  skel::SkeletonData* data = nullptr;
  skel::Skeleton* skeleton = nullptr;
  std::vector<std::string> createdPaths;
  int disposed = 0;

  void SetUp() override {
    std::string error;
    atlas = skel::Atlas_Create(test_skeleton::kAtlas, std::strlen(test_skeleton::kAtlas), "dir/",
                               [this](skel::AtlasPage& page, const std::string& path) {
                                 createdPaths.push_back(path);
                                 page.rendererObject = &disposed;
                               },
                               [this](skel::AtlasPage&) { ++disposed; }, &error);
    ASSERT_NE(atlas, nullptr) << error;
    data = skel::SkeletonData_ReadJson(test_skeleton::kJson, std::strlen(test_skeleton::kJson), atlas, 1.0f, &error);
    ASSERT_NE(data, nullptr) << error;
    skeleton = skel::Skeleton_Create(data);
    skel::Skeleton_SetYDown(false);
  }
  void TearDown() override {
    skel::Skeleton_Dispose(skeleton);
    skel::SkeletonData_Dispose(data);
    skel::Atlas_Dispose(atlas);
    skel::Skeleton_SetYDown(false);
  }
};

TEST_F(SkeletonLayerFixture, AtlasPagesRegionsAndCallbacks) {
  ASSERT_EQ(createdPaths, std::vector<std::string>{"dir/tex.png"});
  skel::AtlasRegion* arm = skel::Atlas_FindRegion(atlas, "arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_FLOAT_EQ(arm->u, 0.5f);
  EXPECT_FLOAT_EQ(arm->u2, 1.0f);
  EXPECT_FLOAT_EQ(arm->v2, 1.0f);
  EXPECT_EQ(skel::Atlas_FindRegion(atlas, "nope"), nullptr);
}

TEST(SkeletonLayer, AtlasDisposeCallsDisposeForEveryPage) {
  int disposed = 0;
  const char text[] = "page a.png\nsize 2 2\npage b.png\nsize 2 2\n";
  skel::Atlas* atlas = skel::Atlas_Create(text, sizeof text - 1, "", nullptr, [&](skel::AtlasPage&) { ++disposed; }, nullptr);
  ASSERT_NE(atlas, nullptr);
  skel::Atlas_Dispose(atlas);
  EXPECT_EQ(disposed, 2);
}

TEST(SkeletonLayer, BadAtlasAndSkeletonTextsGiveErrors) {
  const char* badAtlases[] = {"region r\nxy 0 0\n", "page p\nsize x y\n", "page p\nfrobnicate 1\n"};
  for (const char* text : badAtlases) {
    std::string error;
    EXPECT_EQ(skel::Atlas_Create(text, std::strlen(text), "", nullptr, nullptr, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  skel::Atlas* atlas = skel::Atlas_Create(test_skeleton::kAtlas, std::strlen(test_skeleton::kAtlas), "", nullptr, nullptr, &error);
  ASSERT_NE(atlas, nullptr);
  const char* badSkeletons[] = {
      "not json",
      "[1, 2]",
      R"({"bones": []})",
      R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}, {"name": "c", "parent": "b"}]})",  // cycle
      R"({"bones": [{"name": "a", "x": "ten"}]})",
      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "zz"}]})",
      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": [{"name": "default",
          "attachments": [{"slot": "s", "name": "m", "type": "mesh", "region": "arm",
          "vertices": [0,0, 1,0, 1,1], "uvs": [0,0, 1,0, 1,1], "triangles": [0, 1, 3]}]}]})",
      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": [{"name": "default",
          "attachments": [{"slot": "s", "name": "nowhere"}]}]})",
      R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "timelines": [{"type": "rotate", "bone": "a",
          "keys": [[1, 0], [0, 5]]}]}]})",
      R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "events": [{"time": 0, "name": "none"}]}]})",
  };
  for (const char* text : badSkeletons) {
    error.clear();
    EXPECT_EQ(skel::SkeletonData_ReadJson(text, std::strlen(text), atlas, 1, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  skel::Atlas_Dispose(atlas);
}

TEST_F(SkeletonLayerFixture, SetupPoseSkinsAndAttachments) {
  ASSERT_EQ(skeleton->drawOrder.size(), 4u);
  EXPECT_EQ(skeleton->slots[0].attachment->name, "body");
  EXPECT_EQ(skeleton->slots[2].attachment->type, skel::AttachmentType::Mesh);
  EXPECT_TRUE(skeleton->slots[2].hasDark);
  EXPECT_FLOAT_EQ(skeleton->slots[2].dark.g, 0.2f);
  EXPECT_TRUE(skel::Skeleton_SetSkinByName(skeleton, "alt"));
  skel::Skeleton_SetSlotsToSetupPose(skeleton);
  EXPECT_EQ(skeleton->slots[0].attachment->region->name, "arm");  // the skin's own before the default
  EXPECT_EQ(skeleton->slots[1].attachment->name, "clip");          // the default skin fills the rest
  EXPECT_FALSE(skel::Skeleton_SetSkinByName(skeleton, "nope"));
  const std::string none = "nope";
  EXPECT_FALSE(skel::Skeleton_SetAttachment(skeleton, "arm", &none));
  EXPECT_TRUE(skel::Skeleton_SetAttachment(skeleton, "arm", nullptr));
  EXPECT_EQ(skeleton->slots[2].attachment, nullptr);
}

TEST_F(SkeletonLayerFixture, WorldTransformFlipsAndYDown) {
  struct Case {
    float rootRotation, scaleX;
    bool yDown;
    float armX, armY, tipX, tipY;  // arm bone origin and the point 8 along it
  } cases[] = {
      {0, 1, false, 110, 50, 118, 50},
      {90, 1, false, 100, 60, 100, 68},
      {90, 1, true, 100, 40, 100, 32},   // y flipped: +90 turns upward on screen
      {0, -1, false, 90, 50, 82, 50},    // horizontal flip
  };
  for (const Case& c : cases) {
    skel::Skeleton_SetYDown(c.yDown);
    skeleton->x = 100, skeleton->y = 50, skeleton->scaleX = c.scaleX;
    skeleton->RootBone()->rotation = c.rootRotation;
    skel::Skeleton_UpdateWorldTransform(skeleton);
    const skel::Bone& arm = skeleton->bones[1];
    EXPECT_NEAR(arm.worldX, c.armX, 1e-4) << c.rootRotation << " " << c.yDown;
    EXPECT_NEAR(arm.worldY, c.armY, 1e-4) << c.rootRotation << " " << c.yDown;
    std::vector<float> mesh;
    skel::Attachment_ComputeWorldVertices(*skeleton->slots[2].attachment, skeleton->slots[2], mesh);
    EXPECT_NEAR((mesh[2] + mesh[4]) / 2, c.tipX, 1e-4);
    EXPECT_NEAR((mesh[3] + mesh[5]) / 2, c.tipY, 1e-4);
  }
}

TEST_F(SkeletonLayerFixture, RegionCornersAndUVs) {
  skel::Skeleton_UpdateWorldTransform(skeleton);
  std::vector<float> vertices, uvs;
  skel::Attachment_ComputeWorldVertices(*skeleton->slots[0].attachment, skeleton->slots[0], vertices);
  skel::Attachment_GetUVs(*skeleton->slots[0].attachment, uvs);
  EXPECT_EQ(vertices, (std::vector<float>{-4, -4, -4, 4, 4, 4, 4, -4}));
  EXPECT_EQ(uvs, (std::vector<float>{0, 1, 0, 0, 0.5f, 0, 0.5f, 1}));
}

TEST_F(SkeletonLayerFixture, AnimationStateRotatesFiresEventsAcrossLoopsAndMixes) {
  skel::AnimationStateData* stateData = skel::AnimationStateData_Create(data);
  skel::AnimationState* state = skel::AnimationState_Create(stateData);
  std::vector<std::pair<std::string, int>> fired;
  state->listener = [&](skel::AnimationState*, skel::EventType type, skel::TrackEntry*, const skel::Event* event) {
    if (type == skel::EventType::Event) fired.emplace_back(event->data->name + (event->hasString ? event->stringValue : ""), event->intValue);
  };
  ASSERT_NE(skel::AnimationState_SetAnimationByName(state, 0, "swing", true), nullptr);
  EXPECT_EQ(skel::AnimationState_SetAnimationByName(state, 0, "missing", true), nullptr);
  skel::AnimationState_Update(state, 0.5f);
  skel::AnimationState_Apply(state, skeleton);
  EXPECT_NEAR(skeleton->bones[1].rotation, 45, 1e-4);
  EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{{"step", 3}}));
  fired.clear();
  skel::AnimationState_Update(state, 1.0f);  // 0.5 -> 1.5: crosses 0.75, the loop end, then 0.5 again
  EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{{"stepright", 7}, {"step", 3}}));
  fired.clear();
  skel::AnimationState_Update(state, -0.25f);  // stepping back fires nothing
  EXPECT_TRUE(fired.empty());

  ASSERT_TRUE(skel::AnimationStateData_SetMixByName(stateData, "swing", "idle", 1.0f));
  EXPECT_FALSE(skel::AnimationStateData_SetMixByName(stateData, "swing", "nope", 1.0f));
  skel::Skeleton_SetToSetupPose(skeleton);
  skel::AnimationState_SetAnimationByName(state, 0, "idle", true);
  skel::AnimationState_Update(state, 0.5f);
  skel::AnimationState_Apply(state, skeleton);
  EXPECT_NE(skeleton->slots[2].attachment, nullptr) << "attachments switch only past the middle of a mix";
  skel::AnimationState_Update(state, 0.6f);
  skel::AnimationState_Apply(state, skeleton);
  EXPECT_EQ(skeleton->slots[2].attachment, nullptr);
  skel::AnimationState_ClearTrack(state, 0);
  EXPECT_EQ(skel::AnimationState_GetCurrent(state, 0), nullptr);
  skel::AnimationState_Dispose(state);
  skel::AnimationStateData_Dispose(stateData);
}

TEST_F(SkeletonLayerFixture, ClipperKeepsOnlyThePartInsideThePolygon) {
  skel::Skeleton_UpdateWorldTransform(skeleton);
  skel::Clipper* clipper = skel::Clipper_Create();
  skel::Clipper_ClipStart(clipper, skeleton->slots[1], *skeleton->slots[1].attachment);
  ASSERT_TRUE(skel::Clipper_IsClipping(clipper));
  std::vector<float> vertices, uvs;
  const skel::Attachment& mesh = *skeleton->slots[2].attachment;
  skel::Attachment_ComputeWorldVertices(mesh, skeleton->slots[2], vertices);
  skel::Attachment_GetUVs(mesh, uvs);
  skel::Clipper_ClipTriangles(clipper, vertices.data(), mesh.triangles.data(), mesh.triangles.size(), uvs.data());
  float maxX = -1e9f, maxU = -1e9f;
  for (size_t i = 0; i < clipper->clippedVertices.size(); i += 2) {
    maxX = std::max(maxX, clipper->clippedVertices[i]);
    maxU = std::max(maxU, clipper->clippedUVs[i]);
  }
  EXPECT_FLOAT_EQ(maxX, 14);     // the mesh runs to x = 18, the clip polygon to 14
  EXPECT_FLOAT_EQ(maxU, 0.75f);  // half of the arm region's width
  EXPECT_FALSE(clipper->clippedTriangles.empty());
  skel::Clipper_ClipEnd(clipper, skeleton->slots[0]);
  EXPECT_TRUE(skel::Clipper_IsClipping(clipper));
  skel::Clipper_ClipEnd(clipper, skeleton->slots[2]);
  EXPECT_FALSE(skel::Clipper_IsClipping(clipper));
  skel::Clipper_Dispose(clipper);
}

TEST_F(SkeletonLayerFixture, BoundsAabbPointAndSegment) {
  skel::Skeleton_UpdateWorldTransform(skeleton);
  skel::Bounds* bounds = skel::Bounds_Create();
  skel::Bounds_Update(bounds, skeleton, true);
  ASSERT_EQ(bounds->polygons.size(), 1u);
  EXPECT_FLOAT_EQ(bounds->minX, 10);
  EXPECT_FLOAT_EQ(bounds->maxX, 30);
  EXPECT_FLOAT_EQ(bounds->minY, -5);
  EXPECT_TRUE(skel::Bounds_ContainsPoint(bounds, 15, 0));
  EXPECT_FALSE(skel::Bounds_ContainsPoint(bounds, 5, 0));
  EXPECT_TRUE(skel::Bounds_IntersectsSegment(bounds, 0, 0, 15, 0));
  EXPECT_FALSE(skel::Bounds_IntersectsSegment(bounds, 12, 0, 15, 0));  // wholly inside: no edge crossed
  EXPECT_FALSE(skel::Bounds_IntersectsSegment(bounds, 0, 20, 40, 20));
  skel::Bounds_Dispose(bounds);
}

}  // namespace
