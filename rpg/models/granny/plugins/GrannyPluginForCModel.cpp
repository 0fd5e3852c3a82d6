/*
 * Registers the model plug-in's properties, turns its listed animations into rotation sequences on
 * a model, and answers which 3D model, parent slot and bone belong to a render slot. Sequence
 * building runs from SetUpModel through PrepareSequences and AddSequences to
 * AddSequencesForAnimation. Slot queries start at GetSlotModelIndex, which asks the entity's
 * override first and then the render list, whose names FindAssignedModel resolves. Two file-level
 * pointers, the current plug-in and the one being prepared, are the shared state behind both
 * paths.
 */
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"

#include "rpg/content/profile/ProfileArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/granny/plugins/GrannyModelAttachment.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"

#include <cstdint>

namespace {

// Borrowed: setting it takes no ownership, so the destructor has to clear it.
CGrannyPluginForCModel*       g_pCurrent   = nullptr;
// Set only for the duration of PrepareSequences; FindAssignedModel compares it with this to decide
// whether an unresolved name is reported.
const CGrannyPluginForCModel* g_pPreparing = nullptr;

// The text after the last '/' or '\'.
const char* FileNamePart(const char* path)
{
    // Starting with the whole path covers a name without separators. "Models3D/Creatures/ORC"
    // gives "ORC"; a path that ends in a separator gives an empty string.
    const char* part = path;
    for (const char* c = path; *c != 0; ++c)
        if (*c == '/' || *c == '\\') part = c + 1;
    return part;
}

// Builds a new element property on each call, so no two arrays share one. Index 0 stands for no
// item, which agrees with the 0 that the lookups below return when nothing is found.
CProperty* ListReference(const char* name, CVirtualArrayBase* list)
{
    auto* element = new CVirtualArrayItemProperty(name, 0, 4, 0, list, nullptr, nullptr);
    element->SetZeroMeansNone(true);
    element->SetTolerant(true);
    return element;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CGrannyPluginForCModel, CPluginForCModel, 3.0f)

void CGrannyPluginForCModel::RegisterProperties(CClassInfo& info)
{
    using C = CGrannyPluginForCModel;
    auto add = [&info](CArrayProperty* array, const char* memberName) {
        array->SetSecondaryName(memberName);
        info.AddProperty(array);
    };
    add(ProfileArrayProperty<std::uint32_t>("Models/Assigned Models", MemberOffset(&C::m_AssignedModels),
                                            ListReference("Granny Index", &GetGrannyModelList()), 1, nullptr),
        "m_GrannyModelAssignedIndexArray");
    add(ProfileArrayProperty<CStr>("Render/Render List", MemberOffset(&C::m_RenderList),
                                   new CStringProperty("Model Name", 0, sizeof(CStr), 1, "", nullptr), 1, nullptr),
        "m_pGrannyRenderModelNameArray");
    add(ProfileArrayProperty<std::uint32_t>("Animations/Granny Animations", MemberOffset(&C::m_Animations),
                                            ListReference("Granny Index", &GetGrannyAnimationList()), 1, nullptr),
        "m_GrannyAnimationIndexArray");
    add(ProfileArrayProperty<CGrannyModelAttachment*>(
            "Attachments/Attachments", MemberOffset(&C::m_Attachments),
            new CObjectPointerProperty("Attachments/Attachment", 0, sizeof(CObject*), 1,
                                       CGrannyModelAttachment::GetStaticClassInfo(), nullptr, nullptr),
            1, nullptr),
        "m_GrannyModelAttachmentArray");
    info.AddProperty(new CBoolProperty("Render Shadows", MemberOffset(&C::m_bRenderShadows), 1, 1, true, nullptr));
}

CGrannyPluginForCModel::~CGrannyPluginForCModel()
{
    // The comparisons leave the pointers alone when they refer to another plug-in, so destroying
    // one that is not current does not disturb the current one.
    if (g_pCurrent == this) g_pCurrent = nullptr;
    if (g_pPreparing == this) g_pPreparing = nullptr;
    DestroyOwnFields();
}

CGrannyPluginForCModel* CGrannyPluginForCModel::GetCurrent() { return g_pCurrent; }
void                    CGrannyPluginForCModel::SetCurrent(CGrannyPluginForCModel* plugin) { g_pCurrent = plugin; }

CObject* CGrannyPluginForCModel::MakeCurrent()
{
    g_pCurrent = this;
    return this;
}

CObject* CGrannyPluginForCModel::SetUpModel(CModel* model)
{
    PrepareSequences(model);
    return this;
}

void CGrannyPluginForCModel::AddSequences(CModel* model)
{
    // The plug-in stays current after the call; nothing here puts the previous one back.
    MakeCurrent();
    for (std::uint32_t i = 0; i < m_Animations.GetCount(); ++i)
        AddSequencesForAnimation(model, m_Animations[i]);
}

void CGrannyPluginForCModel::AddSequencesAgain(CModel* model) { AddSequences(model); }

void CGrannyPluginForCModel::PrepareSequences(CModel* model)
{
    g_pPreparing = this;
    AddSequences(model);
    g_pPreparing = nullptr;
}

void CGrannyPluginForCModel::AddSequencesForAnimation(CModel* model, std::uint32_t animationIndex)
{
    CGrannyAnimationList& animations = GetGrannyAnimationList();
    // An index past the end of the list becomes null and is then treated like a missing animation:
    // no sequence is added.
    CGrannyAnimationFile* animation = animationIndex < animations.GetCount() ? animations.GetAt(animationIndex) : nullptr;
    if (model == nullptr || animation == nullptr) return;
    // Makes repeated calls harmless: one sequence already playing this animation object ends the
    // call, even if m_bRenderShadows has changed since. The class test must precede the
    // static_cast, as the cast itself checks nothing.
    for (std::uint32_t i = 0; i < model->GetSequenceCount(); ++i) {
        const CRotationSequence* sequence = model->GetSequence(i);
        if (sequence != nullptr && sequence->IsKindOf(CRotationSequenceGranny::GetStaticClassInfo()) &&
            static_cast<const CRotationSequenceGranny*>(sequence)->GetGrannyAnimation() == animation)
            return;
    }
    auto add = [&](const CStr& name, std::uint32_t flags, std::int32_t sortingOffset) {
        auto* sequence = new CRotationSequenceGranny(animation, name.GetCString());
        // The flags are added to those the constructor set, so the sequence's defaults survive.
        sequence->SetLoadFlags(sequence->GetLoadFlags() | flags);
        sequence->SetStripSortingYOffset(0, sortingOffset);
        model->AddSequence(name.GetCString(), sequence);
    };
    const CStr name = animation->GetShortName();
    CStr shadow(name);
    shadow.Append(" Shadow");
    add(name, 0, 0);
    // With the short name "Walk" this adds "Walk Shadow" beside "Walk", one step lower in sorting
    // offset (-1 against 0).
    if (m_bRenderShadows == 1) add(shadow, SequenceIsShadow | SequenceRenderOnGround, -1);
    // One death animation gives up to four sequences: "Death", "Death Shadow", "Dead" and "Dead
    // Shadow". All share the same animation object, so the duplicate test has to run once before
    // the first add; inside add it would reject everything after "Death".
    if (name.CompareNoCase("Death") == 0) {
        add(CStr("Dead"), SequenceRenderOnGround, 0);
        if (m_bRenderShadows == 1) add(CStr("Dead Shadow"), SequenceIsShadow | SequenceRenderOnGround, -1);
    }
}

std::uint32_t CGrannyPluginForCModel::FindAssignedModel(const char* name) const
{
    CGrannyModelList& models = GetGrannyModelList();
    for (std::uint32_t index : m_AssignedModels) {
        const char* entry = index < models.GetCount() ? models.GetItemName(index) : nullptr;
        // The first match in assigned order wins: with Creatures/ORC listed before Other/Orc,
        // "orc" gives the index of Creatures/ORC. An assigned index outside the model list is
        // passed over.
        if (entry != nullptr && StrCompareNoCaseN(FileNamePart(entry), name, SIZE_MAX) == 0) return index;
    }
    if (g_pPreparing != this)
        if (CGameBase* game = GetGame()) {
            CStr text("Granny Plugin (GrannyPluginForCModel) Error: Cannot find model to render, did you forget to "
                      "assign it in the plugin?  Model name is: ");
            text.Append(name);
            game->ReportDebugText(text.GetCString());
        }
    // Callers rely on 0 meaning no model; GetSlotModelIndex falls back to the render list on it.
    return 0;
}

std::uint32_t CGrannyPluginForCModel::GetRenderSlotModelIndex(std::uint32_t slot) const
{
    const CStr* name = m_RenderList.At(slot);
    return name == nullptr || name->IsEmpty() ? 0 : FindAssignedModel(name->GetCString());
}

std::int32_t CGrannyPluginForCModel::GetAttachmentParentSlot(std::uint32_t slot) const
{
    CGrannyModelAttachment* const* attachment = m_Attachments.At(slot);
    // Two tests are needed, because a slot inside the array can still hold a null object. The
    // attachment's value is passed on as it is, including -1 for a slot type that was not found.
    return attachment != nullptr && *attachment != nullptr ? (*attachment)->GetParentSlot() : 0;
}

std::int32_t CGrannyPluginForCModel::GetAttachmentBone(std::uint32_t slot) const
{
    CGrannyModelAttachment* const* attachment = m_Attachments.At(slot);
    return attachment != nullptr && *attachment != nullptr ? (*attachment)->GetAttachmentBone() : 0;
}

std::uint32_t GetSlotModelIndex(std::uint32_t slot, const CGrannyPluginForCModel* model,
                                const CGrannyPluginForCEntityBase* entity)
{
    // The override name is resolved against the model plug-in, so without one the result is 0 even
    // if an override is set. An override that resolves to 0 falls through: "Knight", when not
    // assigned, on a slot whose render list says "Orc" still draws the Orc.
    if (entity != nullptr && model != nullptr)
        if (const std::uint32_t index = entity->GetOverrideModelIndex(slot, *model)) return index;
    return model != nullptr ? model->GetRenderSlotModelIndex(slot) : 0;
}
