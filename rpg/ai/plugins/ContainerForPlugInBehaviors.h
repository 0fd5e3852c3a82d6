#pragma once
// CContainerForPlugInBehaviors: the list of plug-in behaviours of an item, skill or spell
// ("Behaviors/PlugIn Behaviors"), and the relay that hands every event to each plug-in in list
// order (empty entries skipped). CanUseNow stops at the first refusal; MatchesInteractionFilter
// at the first match; the item count sums the plug-ins' counts (-1, unlimited, wins); a consume
// hands each plug-in what the ones before it left to take; the weapon value is the first
// non-zero answer; the damage range's description runs three passes that a plug-in can end;
// Strike passes over an estimate, which is only accumulated; a launch is raised only when no
// plug-in would launch nothing, so a spell or wand never pays for an empty launch. The item,
// skill and spell classes derive from it.
//
// Ownership: the container owns its plug-ins; cloning an item clones them. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

#include <cstdint>

class CContainerForPlugInBehaviors : public CObject {
    DECLARE_CLASS_INFO(CContainerForPlugInBehaviors)

public:
    ~CContainerForPlugInBehaviors() override { DestroyOwnFields(); }

    void         DrawDebug(CLayerPart* part, CFrameInterface* frame);
    // False without a bundle in the context.
    bool         AccumulateDamage(CPlugInUseContext& context);
    void         Use(CPlugInUseContext& context);
    bool         CanUseNow(CPlugInUseContext& context);
    void         MergeInstances(std::int32_t first, std::int32_t second, std::int32_t third);
    void         NotifySelected(PlugInSelectionRecord& selection);
    void         NotifyDeselected(PlugInSelectionRecord& selection);
    std::int32_t GetItemCount();
    void         AddInstances(std::int32_t count);
    void         ConsumeInstances(SPlugInConsume& consume);
    bool         IsSpell(std::int32_t value);
    std::int32_t GetWeaponValue();
    void         GetAttackParameters(PlugInAttackParameters& info);
    void         Strike(CPlugInUseContext& context);
    // Raises the launch on every plug-in only when each of them would launch something
    // (WouldLaunch); false, with nothing raised, otherwise.
    bool         Launch(CLaunchRequest& launch);
    bool         WouldLaunch(const CLaunchRequest& launch);
    void         CreateProjectile(CLaunchRequest& launch);
    void         DescribeDamageRange(PlugInDamageRangeRecord& description);
    void         PlaySequence(SPlugInSequence& sequence);
    bool         HandleMessage(CMessage* message);
    bool         MatchesInteractionFilter(SPlugInFilter& filter);
    void         Equip(SPlugInEquip& equip);
    void         Unequip(SPlugInEquip& equip);
    void         QueryEquipNeeds(SPlugInEquipNeeds& needs);

    // The first plug-in of exactly the class, or none.
    CPlugInBehavior* FindPlugInOfClass(const CClassInfo* classInfo) const;
    // Clones every plug-in of the other container into this one; with `replace` a clone takes
    // the place of the first plug-in of its class (or a subclass of it), else it is appended.
    void             AddPlugInsFrom(const CContainerForPlugInBehaviors& other, bool replace);
    // Appends a plug-in (owned).
    void             AddPlugIn(CPlugInBehavior* plugIn);

    std::uint32_t    GetPlugInCount() const { return m_nCount; }
    CPlugInBehavior* GetPlugIn(std::uint32_t index) const { return index < m_nCount ? m_ppPlugIns[index] : nullptr; }

    // Sends the text to the game object's trace hook while "Trace PlugIn Events" is on.
    static void TracePlugInEvent(const char* text);

private:
    template <typename Event>
    void ForEach(Event event) const
    {
        // The count is read again each time: an event may add to the list.
        for (std::uint32_t i = 0; i < m_nCount; ++i)
            if (CPlugInBehavior* plugIn = m_ppPlugIns[i]) event(*plugIn);
    }

    CPlugInBehavior** m_ppPlugIns = nullptr;  // "Behaviors/PlugIn Behaviors", owned
    std::uint32_t     m_nCount = 0;
    std::uint32_t     m_nCapacity = 0;
};
