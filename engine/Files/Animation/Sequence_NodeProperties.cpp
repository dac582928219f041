// Accessors of the evaluation-node view, of the clip-mask track's mask and subject, and of the
// keyframe store's one property.
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_ScriptProperties.h"
#include "Files/Animation/Sequence_ScriptPropertyHelpers.h"
#include "Files/Code/Code_GC.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Room/Room_StructView.h"

namespace {

// ---- Evaluation nodes ----

// The node's matrix made again from its position, scale, rotation and origin.
void NodeProp_RebuildMatrix(TrackEvalNode* node) {
    Matrix_SetIdentity(node->m_matrix);
    TrackEvalNode_BuildTransform(node->m_matrix, node->m_x, node->m_y, node->m_xScale, node->m_yScale,
                                 node->m_rotation, node->m_xOrigin, node->m_yOrigin);
}

template <float TrackEvalNode::*Field>
QK_BUILTIN(NodeProp_GetFloat) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    Builtin_ReturnReal(result, node == nullptr ? -1.0 : static_cast<double>(node->*Field));
}

// A number write: the transform fields rebuild the matrix, the others may mark what they give.
template <float TrackEvalNode::*Field, bool RebuildsMatrix, uint8_t FrameFlag>
QK_BUILTIN(NodeProp_SetFloat) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    if (node == nullptr) return;
    node->*Field = static_cast<float>(RValue_ToReal(&args[0]));
    node->m_frameFlags |= FrameFlag;
    if (RebuildsMatrix) NodeProp_RebuildMatrix(node);
}

// Presence bits of the node's matrix and colours, set by writes.
constexpr uint32_t kNodeMatrixGiven = 0x8C100;
constexpr uint32_t kNodeColourMultiplyGiven = 0x100400;
constexpr uint32_t kNodeColourAddGiven = 0x200;

QK_BUILTIN(NodeProp_GetMatrix) {
    const TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    if (node == nullptr) return Builtin_ReturnReal(result, -1.0);
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) {
        double values[16];
        for (int i = 0; i < 16; ++i) values[i] = node->m_matrix[i];
        return Array_CreateOfReals(result, 16, values);
    }
    if (index < 0 || index > 15) {
        Code_Error("trying to access index %d from an array with 16 elements", index);
        return;
    }
    Builtin_ReturnReal(result, node->m_matrix[index]);
}
QK_BUILTIN(NodeProp_SetMatrix) {
    TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    if (node == nullptr) return;
    const int32_t index = SequenceProperty_Index(argc, args, 1);
    if (index != ARRAY_NO_INDEX) {
        if (index < 0 || index > 15) {
            Code_Error("Trying to access index %d from an array with 16 elements", index);
            return;
        }
        node->m_matrix[index] = static_cast<float>(RValue_ToReal(&args[0]));
        node->m_setFlags |= kNodeMatrixGiven;
        return;
    }
    int32_t count = 0;
    const RValue* items = SequenceProperty_ArrayItems(&args[0], count);
    if (items == nullptr || count != 16) {
        Code_Error("Invalid array passed to matrix property");
        return;
    }
    for (int i = 0; i < 16; ++i) node->m_matrix[i] = static_cast<float>(RValue_ToReal(&items[i]));
    node->m_setFlags |= kNodeMatrixGiven;
}

// Node colours are stored red, green, blue, alpha; whole arrays read and write
// [alpha, red, green, blue], single elements the stored order.
template <float (TrackEvalNode::*Colour)[4]>
QK_BUILTIN(NodeProp_GetColour) {
    const TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    if (node == nullptr) return Builtin_ReturnReal(result, -1.0);
    const float* colour = node->*Colour;
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) {
        const double values[4] = {colour[3], colour[0], colour[1], colour[2]};
        return Array_CreateOfReals(result, 4, values);
    }
    if (index < 0 || index > 3) {
        Code_Error("trying to access index %d from an array with 4 elements", index);
        return;
    }
    Builtin_ReturnReal(result, colour[index]);
}
template <float (TrackEvalNode::*Colour)[4], uint32_t GivenBits>
void NodeProp_SetColour(CInstance* self, int32_t argc, RValue* args, const char* invalidArrayText) {
    TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    if (node == nullptr) return;
    float* colour = node->*Colour;
    const int32_t index = SequenceProperty_Index(argc, args, 1);
    if (index != ARRAY_NO_INDEX) {
        if (index < 0 || index > 3) {
            Code_Error("Trying to access index %d from an array with 4 elements", index);
            return;
        }
        colour[index] = static_cast<float>(RValue_ToReal(&args[0]));
        return;
    }
    if (RValue_KindOf(&args[0]) == KIND_ARRAY) {
        int32_t count = 0;
        const RValue* items = SequenceProperty_ArrayItems(&args[0], count);
        if (items == nullptr || count != 4) {
            Code_Error("%s", invalidArrayText);
            return;
        }
        colour[3] = static_cast<float>(RValue_ToReal(&items[0]));
        for (int i = 0; i < 3; ++i) colour[i] = static_cast<float>(RValue_ToReal(&items[i + 1]));
    } else {
        const uint32_t word = static_cast<uint32_t>(RValue_ToInt32(&args[0]));
        for (int i = 0; i < 4; ++i) colour[i] = static_cast<float>((word >> (8 * i)) & 0xFF) / 255.0f;
    }
    node->m_setFlags |= GivenBits;
}
QK_BUILTIN(NodeProp_SetColourMultiply) {
    NodeProp_SetColour<&TrackEvalNode::m_colourMultiply, kNodeColourMultiplyGiven>(
        self, argc, args, "Invalid array passed to colorMultiply property");
}
QK_BUILTIN(NodeProp_SetColourAdd) {
    NodeProp_SetColour<&TrackEvalNode::m_colourAdd, kNodeColourAddGiven>(self, argc, args,
                                                                         "Invalid array passed to colorAdd property");
}

// The node's track while it lives (game code may have freed it since the evaluation).
CSequenceBaseTrack* NodeProp_Track(const TrackEvalNode* node) {
    return node == nullptr ? nullptr : SequenceTrack_FindById(node->m_trackId);
}

// What a read-only index gives: the field for nodes of the track type, else the stated "none".
template <int32_t TrackEvalNode::*Field, int32_t TrackType, int32_t None>
QK_BUILTIN(NodeProp_GetTrackField) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    if (node == nullptr) return Builtin_ReturnReal(result, -1.0);
    const CSequenceBaseTrack* track = NodeProp_Track(node);
    const bool ofType = track != nullptr && track->m_type == TrackType;
    Builtin_ReturnReal(result, ofType ? node->*Field : None);
}
QK_BUILTIN(NodeProp_GetSequence) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    const CSequenceBaseTrack* track = NodeProp_Track(node);
    const bool nested = track != nullptr && track->m_type == TRACK_TYPE_SEQUENCE;
    // The node keeps the sequence it last showed; it is read through the table, which the
    // sequence may have left since.
    SequenceView_Return(result, nested ? SequenceManager::GetSequence(node->m_sequenceId) : nullptr);
}
QK_BUILTIN(NodeProp_GetTrack) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    SequenceView_Return(result, NodeProp_Track(node));
}
QK_BUILTIN(NodeProp_GetParent) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    SequenceView_Return(result, node == nullptr ? nullptr : node->m_parentNode);
}
QK_BUILTIN(NodeProp_GetActiveTracks) {
    const TrackEvalNode* node = SequenceProperty_Self<TrackEvalNode>(self);
    if (node == nullptr) return Builtin_ReturnReal(result, -1.0);
    SequenceProperty_ReturnNodeList(result, argc, args, node->m_firstChild.get());
}

#define NODEPROP_FLOAT(name, field, rebuilds, flag) \
    {name, NodeProp_GetFloat<&TrackEvalNode::field>, NodeProp_SetFloat<&TrackEvalNode::field, rebuilds, flag>}

const QKAccessorEntry kSequenceEvalNodeViewAccessors[] = {
    NODEPROP_FLOAT("posx", m_x, true, 0),
    NODEPROP_FLOAT("posy", m_y, true, 0),
    NODEPROP_FLOAT("rotation", m_rotation, true, 0),
    NODEPROP_FLOAT("scalex", m_xScale, true, 0),
    NODEPROP_FLOAT("scaley", m_yScale, true, 0),
    NODEPROP_FLOAT("xorigin", m_xOrigin, true, NODE_FRAME_X_ORIGIN_GIVEN),
    NODEPROP_FLOAT("yorigin", m_yOrigin, true, NODE_FRAME_Y_ORIGIN_GIVEN),
    NODEPROP_FLOAT("gain", m_gain, false, 0),
    NODEPROP_FLOAT("pitch", m_pitch, false, 0),
    NODEPROP_FLOAT("falloff", m_falloff, false, 0),
    NODEPROP_FLOAT("width", m_width, false, NODE_FRAME_WIDTH),
    NODEPROP_FLOAT("height", m_height, false, NODE_FRAME_HEIGHT),
    NODEPROP_FLOAT("imageindex", m_imageIndex, false, NODE_FRAME_IMAGE_INDEX),
    NODEPROP_FLOAT("imagespeed", m_imageSpeed, false, NODE_FRAME_IMAGE_SPEED),
    {"matrix", NodeProp_GetMatrix, NodeProp_SetMatrix},
    {"colormultiply", NodeProp_GetColour<&TrackEvalNode::m_colourMultiply>, NodeProp_SetColourMultiply},
    {"colourmultiply", NodeProp_GetColour<&TrackEvalNode::m_colourMultiply>, NodeProp_SetColourMultiply},
    {"coloradd", NodeProp_GetColour<&TrackEvalNode::m_colourAdd>, NodeProp_SetColourAdd},
    {"colouradd", NodeProp_GetColour<&TrackEvalNode::m_colourAdd>, NodeProp_SetColourAdd},
    {"spriteIndex", NodeProp_GetTrackField<&TrackEvalNode::m_spriteIndex, TRACK_TYPE_GRAPHIC, -1>, nullptr},
    {"emitterIndex", NodeProp_GetTrackField<&TrackEvalNode::m_emitterIndex, TRACK_TYPE_AUDIO, -1>, nullptr},
    {"soundIndex", NodeProp_GetTrackField<&TrackEvalNode::m_soundIndex, TRACK_TYPE_AUDIO, -1>, nullptr},
    {"instanceID", NodeProp_GetTrackField<&TrackEvalNode::m_instanceId, TRACK_TYPE_INSTANCE, -4>, nullptr},
    {"sequenceID", NodeProp_GetTrackField<&TrackEvalNode::m_sequenceId, TRACK_TYPE_SEQUENCE, -1>, nullptr},
    {"sequence", NodeProp_GetSequence, nullptr},
    {"track", NodeProp_GetTrack, nullptr},
    {"parent", NodeProp_GetParent, nullptr},
    {"activeTracks", NodeProp_GetActiveTracks, nullptr},
};
#undef NODEPROP_FLOAT

// ---- Clip-mask tracks ----

// The clip mask's first sub-track of the part's type, or null.
CSequenceBaseTrack* NodeProp_ClipMaskPart(const CSequenceBaseTrack* clipMask, int32_t partType) {
    for (const auto& child : clipMask->m_children) {
        if (child->m_type == partType) return child.get();
    }
    return nullptr;
}

template <int32_t PartType>
QK_BUILTIN(NodeProp_GetClipMaskPart) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    SequenceView_Return(result, track == nullptr ? nullptr : NodeProp_ClipMaskPart(track, PartType));
}

// The part becomes the clip mask's mask (or subject) sub-track in place of the one it had. The
// part is a track of the part's type that game code made and nothing holds yet, or the part the
// clip mask holds already.
template <int32_t PartType>
void NodeProp_SetClipMaskPart(CInstance* self, int32_t argc, RValue* args, const char* invalidText) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequenceBaseTrack* clipMask = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (clipMask == nullptr) return;
    auto* part = SequenceView_As<CSequenceBaseTrack>(&args[0], SEQUENCE_KIND_TRACK);
    CSequenceBaseTrack* current = NodeProp_ClipMaskPart(clipMask, PartType);
    const bool unattached = part != nullptr && part->m_view != nullptr && part->m_view->m_orphan.get() == part;
    if (part == nullptr || part->m_type != PartType || (part != current && !unattached)) {
        Code_Error("%s", invalidText);
        return;
    }
    if (part == current) return;
    std::unique_ptr<CSequenceBaseTrack> taken(static_cast<CSequenceBaseTrack*>(SequenceView_Release(part).release()));
    taken->m_parent = clipMask;
    auto& children = clipMask->m_children;
    auto place = std::find_if(children.begin(), children.end(), [&](const auto& child) { return child.get() == current; });
    if (place != children.end()) {
        *place = std::move(taken);  // the old part is freed
    } else {
        children.push_back(std::move(taken));
    }
    clipMask->MarkChanged();
}

// ---- Keyframe stores ----

QK_BUILTIN(NodeProp_GetStoreKeyframes) {
    IKeyframeStore* store = SequenceProperty_Self<IKeyframeStore>(self);
    SequenceProperty_GetKeyframes(result, argc, args, store);
}
QK_BUILTIN(NodeProp_SetStoreKeyframes) {
    IKeyframeStore* store = SequenceProperty_Self<IKeyframeStore>(self);
    if (store == nullptr) return;
    SequenceProperty_SetKeyframes(argc, args, store, "Track data is corrupted");
}

QKObjectBase* g_sequenceEvalNodePrototype = nullptr;

}  // namespace

void SequenceProperty_ReturnNodeList(RValue* result, int32_t argc, RValue* args, TrackEvalNode* first) {
    std::vector<TrackEvalNode*> nodes;
    for (TrackEvalNode* node = first; node != nullptr; node = node->m_next.get()) nodes.push_back(node);
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) {
        return SequenceProperty_ReturnViews(result, nodes, [](TrackEvalNode* node) { return node; });
    }
    if (index < 0 || index >= static_cast<int32_t>(nodes.size())) {
        Code_Error("trying to access index %d from an array with %d elements", index, static_cast<int32_t>(nodes.size()));
        return;
    }
    SequenceView_Return(result, nodes[static_cast<size_t>(index)]);
}

QK_BUILTIN(SequenceClipMask_GetMask) { NodeProp_GetClipMaskPart<TRACK_TYPE_CLIPMASK_MASK>(result, self, other, argc, args); }
QK_BUILTIN(SequenceClipMask_GetSubject) {
    NodeProp_GetClipMaskPart<TRACK_TYPE_CLIPMASK_SUBJECT>(result, self, other, argc, args);
}
QK_BUILTIN(SequenceClipMask_SetMask) {
    NodeProp_SetClipMaskPart<TRACK_TYPE_CLIPMASK_MASK>(self, argc, args, "Attempting to set mask track to an invalid value");
}
QK_BUILTIN(SequenceClipMask_SetSubject) {
    NodeProp_SetClipMaskPart<TRACK_TYPE_CLIPMASK_SUBJECT>(self, argc, args,
                                                          "Attempting to set subject track to an invalid value");
}

bool SequenceNodeProperties_Apply(CSequenceView* view) {
    if (view->m_kind == SEQUENCE_KIND_EVAL_NODE) {
        QKObjectBase_InitBuiltinStruct(view, &g_sequenceEvalNodePrototype, "SequenceEvalNode", "SequenceEvalNodePrototype",
                                       kSequenceEvalNodeViewAccessors,
                                       static_cast<int32_t>(std::size(kSequenceEvalNodeViewAccessors)));
        return true;
    }
    if (view->m_kind == SEQUENCE_KIND_KEYFRAME_STORE) {
        // A store is a plain struct that names itself and carries its one accessor.
        Struct_InitAsObject(view);
        view->m_className = "SequenceKeyframeStore";
        view->AddAccessorProperty("keyframes", false, NodeProp_GetStoreKeyframes, NodeProp_SetStoreKeyframes, 0);
        return true;
    }
    return false;
}

void SequenceNodeProperties_ForgetPrototypes() {
    GC_RemoveRootObject(g_sequenceEvalNodePrototype);
    g_sequenceEvalNodePrototype = nullptr;
}
