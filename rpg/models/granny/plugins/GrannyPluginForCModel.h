#pragma once
// CGrannyPluginForCModel, GetSlotModelIndex
//
// The plug-in a model definition holds in its "Plugin/Plugin" object when its entities are drawn
// from skeletal 3D models: the models it may use ("Models/Assigned Models"), the model drawn in
// each render slot ("Render/Render List", names resolved among the assigned models), the
// animations that become the model's rotation sequences ("Animations/Granny Animations"), how
// a slot's model hangs on a bone of another slot ("Attachments/Attachments") and whether each
// animation also gets a shadow sequence ("Render Shadows").
//
// One plug-in is current at a time (MakeCurrent): the frame requests and bone queries of the
// skeletal rotation sequences read the current plug-in. While a plug-in prepares its sequences
// it is the plug-in being prepared, and names it cannot resolve then give index 0 silently.
//
// Contract: slot arrays shorter than a slot index read as null (no name, no attachment). Indexes
// read from data (models, animations) that lie outside their lists resolve to 0; attachment
// slots and bones are checked by their readers. The plug-in owns its arrays and attachment
// objects; the current plug-in is borrowed and cleared when that plug-in is destroyed. Main thread
// only.

#include "rpg/ai/plugins/objects/PluginForCModel.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CGrannyModelAttachment;
class CGrannyPluginForCEntityBase;

// Render slots beyond this many are refused where a slot index grows an array.
inline constexpr std::uint32_t kMaxGrannyRenderSlots = 256;

class CGrannyPluginForCModel : public CPluginForCModel {
    DECLARE_CLASS_INFO(CGrannyPluginForCModel)

public:
    ~CGrannyPluginForCModel() override;

    // ---- sequence building ----
    // MakeCurrent, then AddSequencesForAnimation for every animation in order.
    virtual void AddSequences(CModel* model);
    virtual void AddSequencesAgain(CModel* model);
    // As AddSequences, with this plug-in recorded as the plug-in being prepared meanwhile.
    virtual void PrepareSequences(CModel* model);
    // The animation's sequence (and its shadow and "Dead" variants) unless the model has it.
    virtual void AddSequencesForAnimation(CModel* model, std::uint32_t animationIndex);
    CObject*     MakeCurrent() override;
    CObject*     SetUpModel(CModel* model) override;

    // ---- slots ----
    // The Granny model list index of the assigned model whose file-name part is `name`
    // (ignoring case); 0 when none is (reported unless this plug-in is being prepared).
    std::uint32_t FindAssignedModel(const char* name) const;
    // 0 for a slot without a name, else FindAssignedModel of its name.
    std::uint32_t GetRenderSlotModelIndex(std::uint32_t slot) const;
    // The slot's attachment: the parent slot and the bone index; 0 when the slot has none.
    std::int32_t  GetAttachmentParentSlot(std::uint32_t slot) const;
    std::int32_t  GetAttachmentBone(std::uint32_t slot) const;
    std::uint32_t GetSlotCount() const { return m_RenderList.GetCount(); }
    bool          RendersShadows() const { return m_bRenderShadows != 0; }

    // The plug-in last made current, or null.
    static CGrannyPluginForCModel* GetCurrent();
    // Test support and entity code: set (or clear) the current plug-in directly.
    static void                    SetCurrent(CGrannyPluginForCModel* plugin);

    TProfileArray<std::uint32_t>           m_AssignedModels;   // "Models/Assigned Models"
    TProfileArray<CStr>                    m_RenderList;       // "Render/Render List"
    TProfileArray<std::uint32_t>           m_Animations;       // "Animations/Granny Animations"
    TProfileArray<CGrannyModelAttachment*> m_Attachments;      // "Attachments/Attachments", owned
    std::uint8_t                           m_bRenderShadows = 1;
};

// The Granny model list index drawn in the slot: the entity plug-in's override when it gives a
// non-zero index, else the model plug-in's render-list model, else 0.
std::uint32_t GetSlotModelIndex(std::uint32_t slot, const CGrannyPluginForCModel* model,
                                const CGrannyPluginForCEntityBase* entity);
