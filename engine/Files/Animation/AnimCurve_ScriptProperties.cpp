// Accessors of the script views of animation curves, their channels and points.
#include <algorithm>
#include <string>
#include <vector>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_ScriptProperties.h"
#include "Files/Animation/Sequence_ScriptPropertyHelpers.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"

namespace {

// Reads one element of a list of owned objects, or the whole list as views.
template <typename T>
void CurveProp_GetList(RValue* result, int32_t argc, RValue* args, const std::vector<std::unique_ptr<T>>& list) {
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) {
        return SequenceProperty_ReturnViews(result, list, [](const std::unique_ptr<T>& entry) { return entry.get(); });
    }
    const int32_t count = static_cast<int32_t>(list.size());
    if (index < 0 || index >= count) {
        Code_Error("Trying to access entry %d in an array with %d elements", index, count);
        return;
    }
    SequenceView_Return(result, list[static_cast<size_t>(index)].get());
}

// Replaces a list of owned objects by an array of views of the kind. Each entry is either in
// the list already or made by game code and not yet attached (an object held elsewhere cannot
// have two owners). False, with the error raised, when the array is refused.
template <typename T>
bool CurveProp_SetList(int32_t argc, RValue* args, std::vector<std::unique_ptr<T>>& list, int32_t kind,
                       const char* indexedText, const char* noStorageText, const char* wrongEntryText) {
    if (SequenceProperty_Index(argc, args, 1) != ARRAY_NO_INDEX) {
        Code_Error("%s", indexedText);
        return false;
    }
    if (RValue_KindOf(&args[0]) != KIND_ARRAY || args[0].array == nullptr) return false;
    int32_t count = 0;
    const RValue* items = SequenceProperty_ArrayItems(&args[0], count);
    if (count > 0 && items == nullptr) {
        Code_Error("%s", noStorageText);
        return false;
    }
    std::vector<T*> wanted;
    for (int32_t i = 0; i < count; ++i) {
        T* entry = SequenceView_As<T>(&items[i], kind);
        const bool held = std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; });
        const bool free = entry != nullptr && entry->m_view != nullptr && entry->m_view->m_orphan.get() == entry;
        if (entry == nullptr || (!held && !free) || std::find(wanted.begin(), wanted.end(), entry) != wanted.end()) {
            Code_Error(wrongEntryText, i);
            return false;
        }
        wanted.push_back(entry);
    }
    std::vector<std::unique_ptr<T>> rebuilt;
    for (T* entry : wanted) {
        auto held = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; });
        if (held != list.end()) {
            rebuilt.push_back(std::move(*held));
        } else {
            rebuilt.emplace_back(static_cast<T*>(SequenceView_Release(entry).release()));
        }
    }
    list = std::move(rebuilt);  // entries left out are freed with the old list
    return true;
}

QK_BUILTIN(CurveProp_GetCurveName) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CAnimCurve* curve = SequenceProperty_Self<CAnimCurve>(self);
    if (curve == nullptr) return Builtin_ReturnReal(result, -1.0);
    RValue_SetString(result, curve->m_name.c_str());
}
QK_BUILTIN(CurveProp_SetCurveName) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CAnimCurve* curve = SequenceProperty_Self<CAnimCurve>(self);
    if (curve == nullptr) return;
    curve->m_name = RValue_GetCStringOrEmpty(&args[0]);
    curve->m_hasName = true;
    curve->MarkChanged();
}
QK_BUILTIN(CurveProp_GetChannels) {
    const CAnimCurve* curve = SequenceProperty_Self<CAnimCurve>(self);
    if (curve == nullptr) return Builtin_ReturnReal(result, -1.0);
    CurveProp_GetList(result, argc, args, curve->m_channels);
}
QK_BUILTIN(CurveProp_SetChannels) {
    CAnimCurve* curve = SequenceProperty_Self<CAnimCurve>(self);
    if (curve == nullptr) return;
    if (CurveProp_SetList(argc, args, curve->m_channels, SEQUENCE_KIND_CURVE_CHANNEL,
                          "Can't currently set an individual element of the channels property",
                          "Invalid array passed to channels property",
                          "Entry %d in array passed to channels property is not an animation curve channel")) {
        curve->MarkChanged();
    }
}

QK_BUILTIN(CurveProp_GetChannelName) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CAnimCurveChannel* channel = SequenceProperty_Self<CAnimCurveChannel>(self);
    if (channel == nullptr) return Builtin_ReturnReal(result, -1.0);
    RValue_SetString(result, channel->m_name.c_str());
}
QK_BUILTIN(CurveProp_SetChannelName) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CAnimCurveChannel* channel = SequenceProperty_Self<CAnimCurveChannel>(self);
    if (channel == nullptr) return;
    channel->m_name = RValue_GetCStringOrEmpty(&args[0]);
    channel->m_hasName = true;
    if (channel->NeedsResample()) channel->BuildSamples();
    channel->MarkChanged();
}
// Type and iterations drop the samples: the next evaluation rebuilds them.
template <int32_t CAnimCurveChannel::*Field>
QK_BUILTIN(CurveProp_GetChannelInt) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CAnimCurveChannel* channel = SequenceProperty_Self<CAnimCurveChannel>(self);
    Builtin_ReturnReal(result, channel == nullptr ? -1.0 : static_cast<double>(channel->*Field));
}
template <int32_t CAnimCurveChannel::*Field>
QK_BUILTIN(CurveProp_SetChannelInt) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CAnimCurveChannel* channel = SequenceProperty_Self<CAnimCurveChannel>(self);
    if (channel == nullptr) return;
    channel->*Field = RValue_ToInt32(&args[0]);
    channel->m_samples.clear();
    channel->MarkChanged();
}
QK_BUILTIN(CurveProp_GetPoints) {
    const CAnimCurveChannel* channel = SequenceProperty_Self<CAnimCurveChannel>(self);
    if (channel == nullptr) return Builtin_ReturnReal(result, -1.0);
    CurveProp_GetList(result, argc, args, channel->m_points);
}
QK_BUILTIN(CurveProp_SetPoints) {
    CAnimCurveChannel* channel = SequenceProperty_Self<CAnimCurveChannel>(self);
    if (channel == nullptr) return;
    if (CurveProp_SetList(argc, args, channel->m_points, SEQUENCE_KIND_CURVE_POINT,
                          "Can't currently set an individual element of the points property",
                          "Invalid array passed to points property",
                          "Entry %d in array passed to points property is not a point")) {
        channel->m_samples.clear();
        channel->MarkChanged();
    }
}

template <float CCurvePoint::*Field>
QK_BUILTIN(CurveProp_GetPointField) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CCurvePoint* point = SequenceProperty_Self<CCurvePoint>(self);
    Builtin_ReturnReal(result, point == nullptr ? -1.0 : static_cast<double>(point->*Field));
}
template <float CCurvePoint::*Field>
QK_BUILTIN(CurveProp_SetPointField) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CCurvePoint* point = SequenceProperty_Self<CCurvePoint>(self);
    if (point == nullptr) return;
    point->*Field = static_cast<float>(RValue_ToReal(&args[0]));
    point->MarkChanged();
}

const QKAccessorEntry kAnimCurveViewAccessors[] = {
    {"name", CurveProp_GetCurveName, CurveProp_SetCurveName},
    {"channels", CurveProp_GetChannels, CurveProp_SetChannels},
};
const QKAccessorEntry kAnimCurveChannelViewAccessors[] = {
    {"name", CurveProp_GetChannelName, CurveProp_SetChannelName},
    {"type", CurveProp_GetChannelInt<&CAnimCurveChannel::m_type>, CurveProp_SetChannelInt<&CAnimCurveChannel::m_type>},
    {"iterations", CurveProp_GetChannelInt<&CAnimCurveChannel::m_iterations>,
     CurveProp_SetChannelInt<&CAnimCurveChannel::m_iterations>},
    {"points", CurveProp_GetPoints, CurveProp_SetPoints},
};
const QKAccessorEntry kCurvePointViewAccessors[] = {
    {"posx", CurveProp_GetPointField<&CCurvePoint::m_position>, CurveProp_SetPointField<&CCurvePoint::m_position>},
    {"value", CurveProp_GetPointField<&CCurvePoint::m_value>, CurveProp_SetPointField<&CCurvePoint::m_value>},
};

QKObjectBase* g_animCurvePrototype = nullptr;
QKObjectBase* g_animCurveChannelPrototype = nullptr;
QKObjectBase* g_curvePointPrototype = nullptr;

}  // namespace

bool AnimCurveProperties_Apply(CSequenceView* view) {
    switch (view->m_kind) {
        case SEQUENCE_KIND_CURVE:
            QKObjectBase_InitBuiltinStruct(view, &g_animCurvePrototype, "AnimationCurve", "AnimationCurvePrototype",
                                           kAnimCurveViewAccessors, 2);
            return true;
        case SEQUENCE_KIND_CURVE_CHANNEL:
            QKObjectBase_InitBuiltinStruct(view, &g_animCurveChannelPrototype, "AnimationCurveChannel",
                                           "AnimationCurveChannelPrototype", kAnimCurveChannelViewAccessors, 4);
            return true;
        case SEQUENCE_KIND_CURVE_POINT:
            QKObjectBase_InitBuiltinStruct(view, &g_curvePointPrototype, "CurvePoint", "CurvePointPrototype",
                                           kCurvePointViewAccessors, 2);
            return true;
        default:
            return false;
    }
}

void AnimCurveProperties_ForgetPrototypes() {
    for (QKObjectBase** prototype : {&g_animCurvePrototype, &g_animCurveChannelPrototype, &g_curvePointPrototype}) {
        GC_RemoveRootObject(*prototype);
        *prototype = nullptr;
    }
}
