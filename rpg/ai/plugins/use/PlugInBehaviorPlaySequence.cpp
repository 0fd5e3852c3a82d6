/*
 * Turns a sequence name into an animation played once on an entity. OnLoaded first converts the
 * older list form into a name; later PlaySequence resolves that name to an index in the entity's
 * model, begins the behaviour and fills the caller's record. GetAverageDuration works apart from
 * this, over the sequences that could be chosen, without picking one or changing the plug-in.
 */
#include "rpg/ai/plugins/use/PlugInBehaviorPlaySequence.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include "platform/win32/system/processes/Process.h"

#include <cstddef>
#include <cstring>

namespace {

// Set by RegisterProperties and used by OnLoaded to empty the list, so the class must be
// registered before an object of it is loaded.
CArrayProperty* g_pLegacyAnimations = nullptr;  // owned by the class's property list

}  // namespace

IMPLEMENT_CLASS_INFO(CPlugInBehaviorPlaySequence, CPlugInBehavior, 1.0f)

void CPlugInBehaviorPlaySequence::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorPlaySequence;
    using A = TProfileArray<std::uint32_t>;
    // The array property reaches the count, capacity and data pointer by their offsets from the
    // start of the object, so each is the member's offset plus the field's offset inside the array
    // type.
    const std::uint32_t legacy = MemberOffset(&C::m_GrannyAnimations);
    g_pLegacyAnimations = new CArrayProperty(
        "Legacy Properties/Granny Animations", legacy + offsetof(A, m_nCount), sizeof(A),
        legacy + offsetof(A, m_nCapacity), legacy + offsetof(A, m_pData), legacy, true,
        new CVirtualArrayItemProperty("Granny Index", 0, 4, 0, &GetGrannyAnimationList(), nullptr, nullptr), 1,
        nullptr);
    g_pLegacyAnimations->SetSecondaryName("m_GrannyAnimationIndexArray");
    info.AddProperty(g_pLegacyAnimations);
    info.AddProperty(new CStringProperty("Sequence Name", MemberOffset(&C::m_SequenceName), sizeof(CStr), 1,
                                         "SpellCast", nullptr));
    info.AddProperty(new CBoolProperty("Random Sequence Selection", MemberOffset(&C::m_bRandomSelection), 1, 1, true,
                                       nullptr));
    info.AddProperty(new CIntProperty("Debug/Sequence Index", MemberOffset(&C::m_nSequenceIndex), 4, 1, -1, nullptr,
                                      -1, 0x7FFFFFFF));
}

void CPlugInBehaviorPlaySequence::OnLoaded(CLoadContext* context)
{
    CPlugInBehavior::OnLoaded(context);
    // Only a name still equal to the default is replaced; a name set to something else wins over
    // the old list, which then stays as it is.
    if (m_GrannyAnimations.GetCount() == 0 || m_SequenceName.CompareNoCase("SpellCast") != 0) return;
    // Entries are named with their folder ("Models3D/Cast01"); sequences by the bare name.
    if (const char* name = GetGrannyAnimationList().GetItemName(m_GrannyAnimations[0])) {
        // "Models3D/Cast01" becomes "Cast01"; a name without a slash is taken whole.
        const char* slash = std::strrchr(name, '/');
        m_SequenceName = slash ? slash + 1 : name;
    }
    // Emptied even when the lookup gave no name, in which case the default name stays in force.
    g_pLegacyAnimations->Resize(this, 0, kNoIndex, true);
}

void CPlugInBehaviorPlaySequence::CandidateSequences(const CEntityAnimated& entity,
                                                     std::vector<std::uint32_t>& out) const
{
    const CModel* model = entity.GetModel();
    if (!model) return;
    if (m_bRandomSelection) {
        model->CollectNumberedSequences(m_SequenceName.GetCString(), out);
        return;
    }
    const std::int32_t exact = model->FindSequenceIndex(m_SequenceName.GetCString());
    // The index is checked before the cast, as -1 would turn into a huge unsigned value.
    if (exact >= 0) out.push_back(static_cast<std::uint32_t>(exact));
}

// Stores the result in the member as well as returning it, so a call overwrites the index of the
// one before. With random selection, two calls in a row may give different answers.
std::int32_t CPlugInBehaviorPlaySequence::ResolveSequenceIndex(CEntityAnimated* entity)
{
    const CModel* model = entity ? entity->GetModel() : nullptr;
    if (!model)
        m_nSequenceIndex = -1;
    else if (m_bRandomSelection)
        m_nSequenceIndex = model->FindRandomSequence(m_SequenceName.GetCString());
    else
        m_nSequenceIndex = model->FindSequenceIndex(m_SequenceName.GetCString());
    return m_nSequenceIndex;
}

float CPlugInBehaviorPlaySequence::GetAverageDuration(CEntityAnimated* entity) const
{
    if (!entity) return 0.0f;
    std::vector<std::uint32_t> candidates;
    CandidateSequences(*entity, candidates);
    float         total = 0.0f;
    std::uint32_t skeletal = 0;
    // Sequences without a skeletal length count neither in the sum nor in the divisor: lengths of
    // 1.0 and 2.0 beside one such sequence average 1.5, not 1.0. An entity without a model yields
    // no candidates, so GetModel is not dereferenced as null here.
    for (std::uint32_t index : candidates) {
        float seconds = 0.0f;
        if (!GetSkeletalSequenceLength(entity->GetModel()->GetSequence(index), seconds)) continue;
        total += seconds;
        ++skeletal;
    }
    return skeletal ? total / static_cast<float>(skeletal) : 0.0f;
}

void CPlugInBehaviorPlaySequence::MissingSequence(const CEntityAnimated* entity) const
{
    CStr text("\nTrying to play a sequence that is not attached to the model, the sequence name is:\n\n    ");
    text.Append(m_SequenceName.GetCString());
    const CModel* model = entity ? entity->GetModel() : nullptr;
    // Looks for a numbered variant only when random selection is off, to tell the reader of the
    // error box that the option would have helped. Otherwise -1 leaves the hint out.
    const std::int32_t random = model && !m_bRandomSelection ? model->FindRandomSequence(m_SequenceName.GetCString()) : -1;
    if (random >= 0)
        text.Append("\n\nThe 'Random Sequence Selection' option is NOT SET but a sequence with the following name would "
                    "have been found if it was enabled:\n\n")
            .Append(model->GetSequenceName(static_cast<std::uint32_t>(random)));
    ShowErrorBox("PlugInBehaviorPlaySequence Error", text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

void CPlugInBehaviorPlaySequence::PlaySequence(SPlugInSequence& sequence)
{
    CEntityAnimated* entity = sequence.entity;
    if (!entity) return;
    const std::int32_t index = ResolveSequenceIndex(entity);
    // Does not return. The lines below depend on that: a null model also resolves to -1, so past
    // this point both the model and the index are valid.
    if (index < 0) MissingSequence(entity);
    const CModel* model = entity->GetModel();
    auto* play = CEntityBehaviorPlaySequenceOnce::Create(
        entity, model->GetSequenceName(static_cast<std::uint32_t>(index)), 1.0f, "Idle", 0.0f);
    if (play) play->Begin(entity);
    sequence.created = play;
    float seconds = 0.0f;
    // Read after Begin, from whatever sequence the entity has current by then, not from the index
    // resolved above.
    sequence.duration = GetSkeletalSequenceLength(entity->GetCurrentSequence(), seconds) ? seconds : 0.0f;
    if (sequence.startPartWay) {
        if (const CRotationSequence* current = entity->GetCurrentSequence()) {
            const std::uint32_t count = current->GetFrameCount();
            // The release percent becomes a frame position: 40 percent of 50 frames gives frame
            // 20. A count of zero is replaced by 0.01, which keeps the result close to the first
            // frame.
            entity->SetCurFrame(current->GetReleasePercent() * 0.01f * (count ? static_cast<float>(count) : 0.01f));
        }
    }
    // The index is held only while this call runs; the next one resolves it afresh.
    m_nSequenceIndex = -1;
}
