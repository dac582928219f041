// The GPU state builtins: the values getters answer, what setters store, the texts of wrong
// argument counts, and the state maps of gpu_get_state / gpu_set_state.
#include <cstring>
#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Graphics/Graphics_GPUStateBuiltins.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class GPUStateBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        GPUState_RegisterBuiltins();
        RenderState::InitDefaults();
    }
    void TearDown() override {
        RenderState::InitDefaults();
        BuiltinTest::TearDown();
    }

    RValue Array(const std::vector<double>& values) {
        RValue value = Undefined();
        Array_CreateOfReals(&value, int32_t(values.size()), values.data());
        m_arrays.push_back(value);
        return value;
    }
    ~GPUStateBuiltinTest() override {
        for (RValue& value : m_arrays) RValue_Free(&value);
    }
    std::vector<RValue> m_arrays;
};

TEST_F(GPUStateBuiltinTest, BlendModeIsNamedOnlyWhenColourAndAlphaAgree) {
    struct Case {
        std::vector<double> factors;
        double mode;
    };
    const Case cases[] = {{{5, 6}, 0}, {{5, 2}, 1}, {{5, 4}, 2}, {{1, 4}, 3}, {{2, 2}, -1},
                          {{5, 2, 1, 1}, -1}, {{5, 2, 5, 2}, 1}};
    for (const Case& c : cases) {
        if (c.factors.size() == 2) {
            Call("gpu_set_blendmode_ext", {c.factors[0], c.factors[1]});
        } else {
            Call("gpu_set_blendmode_ext_sepalpha", {Array(c.factors)});
        }
        EXPECT_EQ(Real("gpu_get_blendmode", {}), c.mode) << c.factors[0] << "," << c.factors[1];
    }
    EXPECT_EQ(RenderState::GetRenderState(RS_SEPARATEALPHABLENDENABLE), 1);
}

TEST_F(GPUStateBuiltinTest, SettersStoreTheirValues) {
    Call("gpu_set_alphatestref", {-1});
    EXPECT_EQ(Real("gpu_get_alphatestref", {}), 4294967295.0);

    Call("gpu_set_fog", {1, 0x0000FF, 10, 20});
    Call("gpu_set_fog", {0, 255, 30, 40});  // disabling leaves colour, start and end
    const RValue& fog = Call("gpu_get_fog", {});
    ASSERT_EQ(RValue_KindOf(&fog), KIND_ARRAY);
    EXPECT_EQ(fog.array->items[0].real, 0);
    EXPECT_EQ(fog.array->items[1].real, double(0xFF0000FFu));
    EXPECT_EQ(fog.array->items[2].real, 10);
    EXPECT_EQ(fog.array->items[3].real, 20);

    Call("gpu_set_colourwriteenable", {1, 0, 1, 0});
    EXPECT_EQ(RenderState::GetRenderState(RS_COLORWRITEENABLE), 5);
    Call("gpu_set_tex_repeat_ext", {3, 1});
    EXPECT_EQ(Real("gpu_get_texrepeat_ext", {3}), 1);
    EXPECT_EQ(Real("gpu_get_texrepeat", {}), 0);
    Call("gpu_set_tex_mip_bias", {-0.5});
    EXPECT_EQ(Real("gpu_get_tex_mip_bias_ext", {7}), -0.5);
    EXPECT_EQ(Real("gpu_get_tex_mip_bias_ext", {8}), -1);  // no such stage: the start value
    Call("gpu_set_tex_mip_filter_ext", {9, 2});            // ignored

    Call("gpu_set_tex_max_aniso", {4});
    testing::internal::CaptureStdout();
    Call("gpu_set_tex_max_aniso", {0});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "gpu_set_tex_max_aniso() - value must be between 1 and 16");
    EXPECT_EQ(Real("gpu_get_tex_max_aniso", {}), 4);
}

TEST_F(GPUStateBuiltinTest, WrongArgumentCountsRaiseTheirTexts) {
    EXPECT_EQ(Error("gpu_set_blendenable", {}),
              "gpu_set_blendenable() - wrong number of parameters (takes a single true\x0C"
              "alse parameter)");
    EXPECT_EQ(Error("gpu_get_zfunc", {1}), "gpu_get_zfunc() - shouldn't take any arguments");
    EXPECT_EQ(Error("gpu_get_colourwriteenable", {1}), "gpu_get_colorwriteenable_r() - shouldn't take any arguments");
    EXPECT_EQ(Error("gpu_get_tex_max_mip_ext", {}), "gpu_get_texmaxmip_ext() - should take stage index");
    EXPECT_EQ(Error("gpu_set_blendmode_ext", {Array({5})}), "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    EXPECT_EQ(Error("gpu_set_fog", {Array({1, 2, 3, 4, 5})}), "gpu_set_fog() - invalid array (must be 4 values)");
    EXPECT_EQ(Error("gpu_set_colorwriteenable", {1, 1}), "gpu_set_colourwriteenable() - should be passed four parameters");
    EXPECT_EQ(Error("gpu_set_state", {}), "gpu_set_state() - wrong number of arguments - should take ds_map");
    EXPECT_EQ(Error("gpu_set_state", {12345}), "gpu_set_state() - ds_map index is invalid");
}

TEST_F(GPUStateBuiltinTest, AStateMapHoldsEveryStateAndPutsThemBack) {
    Call("gpu_set_tex_min_mip_ext", {2, 1.5});
    Call("gpu_set_cullmode", {2});
    const int32_t handle = int32_t(Real("gpu_get_state", {}));
    int32_t keys = 0;
    {
        DsMutexHold hold;
        CDS_Map* map = DS_MapGetById(handle);
        ASSERT_NE(map, nullptr);
        map->ForEach([&](const DS_MapEntry&) { ++keys; });
        RValue minMip = m_values.String("mipmip2"), mipEnable = m_values.String("mipenable7");
        RValue badStage = m_values.String("magfilter9");
        EXPECT_EQ(map->Find(&minMip)->value.real, 1.5);
        EXPECT_NE(map->Find(&mipEnable), nullptr);
        RValue bogus = Number(3);
        map->Set(&badStage, &bogus);  // stage 9: ignored
    }
    EXPECT_EQ(keys, 98);

    Call("gpu_set_tex_min_mip_ext", {2, 0});
    Call("gpu_set_cullmode", {0});
    Call("gpu_set_state", {handle});
    EXPECT_EQ(Real("gpu_get_tex_min_mip_ext", {2}), 1.5);
    EXPECT_EQ(Real("gpu_get_cullmode", {}), 2);
    DsMutexHold hold;
    DS_MapDestroyById(handle);
}

}  // namespace
