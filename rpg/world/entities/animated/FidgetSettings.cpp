/*
 * Chooses which fidget sequence an idle entity plays next. ChooseFidgetSequence first brings the
 * lists up to date through SetModel, then takes the list that matches the current idle name and
 * lets Pick choose from it by the settings' order. The choice state lives in each list, so plain
 * and crouching fidgets advance independently. Whenever no choice can be made, the current name is
 * returned.
 */
#include "rpg/world/entities/animated/FidgetSettings.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CFidgetSettings, CObject, 2.0f)
IMPLEMENT_CLASS_INFO(CFidgetData, CObject, 1.0f)

namespace {

void Warn(const char* text)
{
    // Without a session the warning is dropped.
    if (CLayerHolder* session = CLayerHolder::GetSession()) session->ReportWarning(text);
}

}  // namespace

CEnumNameTable& GetFidgetOrderList()
{
    static const SEnumNameRow rows[] = {{FidgetOrder::kFirstSequenceOnly, "First Sequence Only", nullptr},
                                        {FidgetOrder::kRandomOrder, "Random Order", nullptr},
                                        {FidgetOrder::kNeverSameTwiceConsecutively, "Never Same Twice Consecutively", nullptr},
                                        {FidgetOrder::kSequentialOrder, "Sequential Order", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

void CFidgetSettings::RegisterProperties(CClassInfo& info)
{
    using C = CFidgetSettings;
    info.AddProperty(new CFloatProperty("Avg Time Between Fidgets", "seconds", MemberOffset(&C::m_fAvgTimeBetweenFidgets),
                                        4, 1, 20.0f, nullptr, 0.0f, 100000000.0f));
    info.AddProperty(new CFloatProperty("Fidget Variance", "", MemberOffset(&C::m_fFidgetVariance), 4, 1, 4.0f, nullptr,
                                        0.0f, 100000000.0f));
    info.AddProperty(new CVirtualArrayItemProperty("Fidget Sequence Order", MemberOffset(&C::m_nFidgetSequenceOrder), 4, 1,
                                                   &GetFidgetOrderList(), "Random Order", nullptr));
}

void CFidgetData::RegisterProperties(CClassInfo&) {}

void CFidgetData::ResetToDefaults()
{
    CObject::ResetToDefaults();
    Clear();
}

void CFidgetData::OnLoaded(CLoadContext* context)
{
    CObject::OnLoaded(context);
    // Drops the lists and the choice state, so the next choice builds them again from the entity's
    // model.
    Clear();
}

void CFidgetData::Clear()
{
    m_nModelIndex = 0;
    // Index 0 can be asked for like any other, so this flag, not the index, marks the lists as
    // unbuilt; otherwise SetModel(0) would return early with empty lists.
    m_bBuilt      = false;
    m_Plain       = {};
    m_Crouch      = {};
}

void CFidgetData::SetModel(std::uint32_t modelIndex)
{
    if (m_bBuilt && modelIndex == m_nModelIndex) return;
    m_nModelIndex = modelIndex;
    m_bBuilt      = true;
    // Only the sequences are cleared. The last pick and position carry over from the previous
    // model, and Pick copes with values beyond the new list.
    m_Plain.sequences.clear();
    m_Crouch.sequences.clear();
    const CModel* model = GetModelList().GetAt(modelIndex);
    // The index already counts as built, so a missing model leaves both lists empty until another
    // index or a Clear.
    if (!model) return;
    model->CollectSequencesByPrefix(m_Plain.sequences, "Fidget", false);
    static constexpr char kCrouch[] = "FidgetCrouch";
    // The prefix "Fidget" also matches the crouching ones, which are moved out here. Going
    // backwards keeps the indexes still to be visited valid after an erase, and inserting at the
    // front keeps the model's order: A, crouch B, C, crouch D ends as A, C and B, D.
    for (std::size_t i = m_Plain.sequences.size(); i-- > 0;) {
        const auto* entry = model->GetSequenceEntry(m_Plain.sequences[i]);
        if (!entry || entry->name.CompareNoCaseN(kCrouch, static_cast<int>(std::strlen(kCrouch))) != 0) continue;
        m_Crouch.sequences.insert(m_Crouch.sequences.begin(), m_Plain.sequences[i]);
        m_Plain.sequences.erase(m_Plain.sequences.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The list must not be empty: the random range and the final lookup both rely on at least one
// entry. ChooseFidgetSequence checks this.
bool CFidgetData::Pick(SFidgetList& list, std::uint32_t order, std::uint32_t* picked)
{
    const auto count = static_cast<std::int32_t>(list.sequences.size());
    switch (order) {
    case FidgetOrder::kFirstSequenceOnly:
        list.last = 0;
        break;
    case FidgetOrder::kRandomOrder:
        list.last = static_cast<std::uint32_t>(g_FirstRandom.RandomRange(0, count - 1));
        break;
    case FidgetOrder::kNeverSameTwiceConsecutively:
        if (count > 1) {
            auto r = static_cast<std::uint32_t>(g_FirstRandom.RandomRange(0, count - 2));
            // Draws from one value fewer and steps over the last pick. With 4 sequences and last
            // 1, draws 0, 1, 2 give 0, 2, 3. A stale last of 9 leaves the draw as it is, still in
            // range.
            list.last = r >= list.last ? r + 1 : r;
        } else {
            Warn("Don't use \"Never Same Twice Consecutively\" on model with only one Fidget sequence");
            list.last = 0;
        }
        break;
    case FidgetOrder::kSequentialOrder:
        // Wraps before use, so 3 sequences play 0, 1, 2, 0, and a position left from a longer list
        // starts over.
        if (list.position >= static_cast<std::uint32_t>(count)) list.position = 0;
        list.last = list.position++;
        break;
    default:
        // An unknown order changes neither the list nor the result.
        return false;
    }
    *picked = list.sequences[list.last];
    return true;
}

CStr CFidgetData::ChooseFidgetSequence(const CFidgetSettings& settings, const CEntityAnimated& entity,
                                       const char* current)
{
    SetModel(entity.GetModelIndex());
    if (m_Plain.sequences.empty() && m_Crouch.sequences.empty()) {
        Warn("No Fidget Sequences Found");
        return CStr(current);
    }
    SFidgetList* list = nullptr;
    // The names are compared with case. A crouching idle without crouching fidgets does not fall
    // back to the plain ones, which would break the pose.
    if (std::strcmp(current, "IdleCrouch") == 0 && !m_Crouch.sequences.empty())
        list = &m_Crouch;
    else if (std::strcmp(current, "Idle") == 0 && !m_Plain.sequences.empty())
        list = &m_Plain;
    std::uint32_t picked = 0;
    const CModel* model  = entity.GetModel();
    // Pick comes last so that the choice state advances only when there is a list and a model.
    if (!list || !model || !Pick(*list, settings.GetFidgetSequenceOrder(), &picked)) return CStr(current);
    const char* name = model->GetSequenceName(picked);
    return CStr(name ? name : current);
}
