/*
 * Keeps an array of plug-in pointers and turns one call on the container into calls on its
 * entries. Plain notifications go through ForEach, while queries that may stop early, such as
 * CanUseNow and GetItemCount, run their own loops. Use, CanUseNow and AccumulateDamage first store
 * the container in the context, which lets a plug-in reach its neighbours. The array is also
 * published as a property, through which AddPlugIn appends.
 */
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/settings/DebugToggle.h"

namespace {

// Set by RegisterProperties and used by AddPlugIn, so the class has to be registered before the
// first plug-in is appended.
const CArrayProperty* g_pPlugInArray = nullptr;

}  // namespace

IMPLEMENT_CLASS_INFO(CContainerForPlugInBehaviors, CObject, 1.0f)

void CContainerForPlugInBehaviors::RegisterProperties(CClassInfo& info)
{
    using C = CContainerForPlugInBehaviors;
    // The property reaches the count, capacity and pointer members by their offsets, so renaming
    // them is harmless but changing their types is not.
    auto* plugIns = new CArrayProperty(
        "Behaviors/PlugIn Behaviors", MemberOffset(&C::m_nCount), 16, MemberOffset(&C::m_nCapacity),
        MemberOffset(&C::m_ppPlugIns), MemberOffset(&C::m_ppPlugIns), true,
        new CObjectPointerProperty("Behaviors/PlugIn Behavior", 0, sizeof(CObject*), 0,
                                   CPlugInBehavior::GetStaticClassInfo(), nullptr, nullptr),
        0, nullptr);
    plugIns->SetSecondaryName("m_PlugInBehaviorArray");
    info.AddProperty(plugIns);
    g_pPlugInArray = plugIns;
}

void CContainerForPlugInBehaviors::TracePlugInEvent(const char* text)
{
    if (!g_TracePlugInEvents.GetValue()) return;
    if (CGameBase* game = GetGame()) game->ReportTraceText(text);
}

// AppendElement returns the slot of the new element, and the pointer is stored there. The caller
// gives up ownership with this call.
void CContainerForPlugInBehaviors::AddPlugIn(CPlugInBehavior* plugIn)
{
    *static_cast<CPlugInBehavior**>(g_pPlugInArray->AppendElement(this)) = plugIn;
}

void CContainerForPlugInBehaviors::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    ForEach([&](CPlugInBehavior& p) { p.DrawDebug(part, frame); });
}

bool CContainerForPlugInBehaviors::AccumulateDamage(CPlugInUseContext& context)
{
    // Tested before the context is touched, so a false return leaves it as it was.
    if (!context.bundle) return false;
    context.container = this;
    ForEach([&](CPlugInBehavior& p) { p.AccumulateDamage(context); });
    return true;
}

void CContainerForPlugInBehaviors::Use(CPlugInUseContext& context)
{
    context.container = this;
    ForEach([&](CPlugInBehavior& p) { p.Use(context); });
}

bool CContainerForPlugInBehaviors::CanUseNow(CPlugInUseContext& context)
{
    context.container = this;
    for (std::uint32_t i = 0; i < m_nCount; ++i) {
        CPlugInBehavior* plugIn = m_ppPlugIns[i];
        // An empty entry counts as consent, so a container without plug-ins can be used.
        if (!plugIn || plugIn->CanUseNow(context)) continue;
        // TracePlugInEvent tests the toggle again; testing it here saves building the text when
        // tracing is off.
        if (g_TracePlugInEvents.GetValue()) {
            CStr text("CanUseNow failed due to plug-in ");
            text.Append(plugIn->GetClassInfo()->GetName() + 1);  // without the leading "C"
            TracePlugInEvent(text.GetCString());
        }
        return false;
    }
    return true;
}

void CContainerForPlugInBehaviors::MergeInstances(std::int32_t first, std::int32_t second, std::int32_t third)
{
    ForEach([&](CPlugInBehavior& p) { p.MergeInstances(first, second, third); });
}

void CContainerForPlugInBehaviors::NotifySelected(PlugInSelectionRecord& selection)
{
    ForEach([&](CPlugInBehavior& p) { p.OnSelected(selection); });
}

void CContainerForPlugInBehaviors::NotifyDeselected(PlugInSelectionRecord& selection)
{
    ForEach([&](CPlugInBehavior& p) { p.OnDeselected(selection); });
}

std::int32_t CContainerForPlugInBehaviors::GetItemCount()
{
    std::int32_t count = 0;
    for (std::uint32_t i = 0; i < m_nCount; ++i) {
        if (!m_ppPlugIns[i]) continue;
        const std::int32_t own = m_ppPlugIns[i]->GetItemCount();
        // Leaves at once, so -1 never enters the sum: counts of 3, -1 and 5 give -1, not 7. An
        // empty list gives 0.
        if (own == -1) return -1;  // unlimited
        count += own;
    }
    return count;
}

void CContainerForPlugInBehaviors::AddInstances(std::int32_t count)
{
    ForEach([&](CPlugInBehavior& p) { p.AddInstances(count); });
}

void CContainerForPlugInBehaviors::ConsumeInstances(SPlugInConsume& consume)
{
    ForEach([&](CPlugInBehavior& p) { p.ConsumeInstances(consume); });
}

bool CContainerForPlugInBehaviors::IsSpell(std::int32_t value)
{
    bool spell = false;
    // The call stands left of the || so that each plug-in is asked even after one has said yes.
    // HandleMessage relies on the same order to deliver its message to every plug-in.
    ForEach([&](CPlugInBehavior& p) { spell = p.IsSpell(value) || spell; });
    return spell;
}

std::int32_t CContainerForPlugInBehaviors::GetWeaponValue()
{
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (const std::int32_t value = m_ppPlugIns[i] ? m_ppPlugIns[i]->GetWeaponValue() : 0; value != 0) return value;
    return 0;
}

void CContainerForPlugInBehaviors::GetAttackParameters(PlugInAttackParameters& info)
{
    ForEach([&](CPlugInBehavior& p) { p.GetAttackParameters(info); });
}

void CContainerForPlugInBehaviors::Strike(CPlugInUseContext& context)
{
    if (context.flags & StrikeFlagEstimate) return;  // an estimate has no defender to strike
    ForEach([&](CPlugInBehavior& p) { p.Strike(context); });
}

bool CContainerForPlugInBehaviors::Launch(CLaunchRequest& launch)
{
    // All plug-ins are asked before the first one launches, so a refusal late in the list cannot
    // leave earlier launches already made.
    if (!WouldLaunch(launch)) return false;
    ForEach([&](CPlugInBehavior& p) { p.Launch(launch); });
    return true;
}

bool CContainerForPlugInBehaviors::WouldLaunch(const CLaunchRequest& launch)
{
    bool would = true;
    // Here the && comes first, so plug-ins after the first refusal are not asked. An empty list
    // answers true.
    ForEach([&](CPlugInBehavior& p) { would = would && p.WouldLaunch(launch); });
    return would;
}

void CContainerForPlugInBehaviors::CreateProjectile(CLaunchRequest& launch)
{
    ForEach([&](CPlugInBehavior& p) { p.CreateProjectile(launch); });
}

void CContainerForPlugInBehaviors::DescribeDamageRange(PlugInDamageRangeRecord& description)
{
    // The pointers are cleared once, before the first pass, so whatever a plug-in puts there stays
    // for later plug-ins and passes. The estimate flag makes Strike return early if it is given
    // this context.
    description.container = this;
    description.context.weaponData = nullptr;
    description.context.target = nullptr;
    description.context.bundle = nullptr;
    description.bundles[0] = description.bundles[1] = nullptr;
    description.context.flags |= StrikeFlagEstimate;
    for (std::int32_t pass = 0; pass < 3; ++pass) {
        description.pass = pass;
        for (std::uint32_t i = 0; i < m_nCount; ++i) {
            if (!m_ppPlugIns[i]) continue;
            m_ppPlugIns[i]->DescribeDamageRange(description);
            // Passes run from 0 to 2, and a plug-in ends the description by setting pass to 3. The
            // test follows each call, so the remaining plug-ins of that pass are skipped as well.
            if (description.pass == 3) return;
        }
    }
}

void CContainerForPlugInBehaviors::PlaySequence(SPlugInSequence& sequence)
{
    // Reset so that a value left from an earlier use of the record does not reach the plug-ins.
    sequence.value = 0;
    ForEach([&](CPlugInBehavior& p) { p.PlaySequence(sequence); });
}

bool CContainerForPlugInBehaviors::HandleMessage(CMessage* message)
{
    bool handled = false;
    ForEach([&](CPlugInBehavior& p) { handled = p.HandleMessage(message) || handled; });
    return handled;
}

bool CContainerForPlugInBehaviors::MatchesInteractionFilter(SPlugInFilter& filter)
{
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_ppPlugIns[i] && m_ppPlugIns[i]->MatchesInteractionFilter(filter)) return true;
    return false;
}

CPlugInBehavior* CContainerForPlugInBehaviors::FindPlugInOfClass(const CClassInfo* classInfo) const
{
    // Compares class infos for identity, so a subclass does not match, unlike the IsKindOf test in
    // AddPlugInsFrom.
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_ppPlugIns[i] && m_ppPlugIns[i]->GetClassInfo() == classInfo) return m_ppPlugIns[i];
    return nullptr;
}

void CContainerForPlugInBehaviors::AddPlugInsFrom(const CContainerForPlugInBehaviors& other, bool replace)
{
    for (std::uint32_t i = 0; i < other.m_nCount; ++i) {
        const CPlugInBehavior* source = other.m_ppPlugIns[i];
        if (!source) continue;
        auto* clone = static_cast<CPlugInBehavior*>(source->Clone(0, 0));
        if (!clone) continue;
        bool placed = false;
        // Without replace the loop ends before its first step. With it, a list of A, B that
        // receives B, C becomes A, the new B, C. Clones added earlier in this call are searched
        // too, so a second B from the other container replaces the first.
        for (std::uint32_t j = 0; replace && j < m_nCount && !placed; ++j) {
            if (m_ppPlugIns[j] && m_ppPlugIns[j]->IsKindOf(clone->GetClassInfo())) {
                // The container owns the old plug-in, so it is deleted before its slot takes the
                // clone; pointers to it held elsewhere become invalid.
                delete m_ppPlugIns[j];
                m_ppPlugIns[j] = clone;
                placed = true;
            }
        }
        if (!placed) AddPlugIn(clone);
    }
}

void CContainerForPlugInBehaviors::Equip(SPlugInEquip& equip)
{
    ForEach([&](CPlugInBehavior& p) { p.Equip(equip); });
}

void CContainerForPlugInBehaviors::Unequip(SPlugInEquip& equip)
{
    ForEach([&](CPlugInBehavior& p) { p.Unequip(equip); });
}

void CContainerForPlugInBehaviors::QueryEquipNeeds(SPlugInEquipNeeds& needs)
{
    // Nothing is reset here, unlike in PlaySequence, so the caller prepares the record before
    // asking.
    ForEach([&](CPlugInBehavior& p) { p.QueryEquipNeeds(needs); });
}
