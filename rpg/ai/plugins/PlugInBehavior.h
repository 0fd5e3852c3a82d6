#pragma once
// CPlugInBehavior: the abstract base of the small exchangeable objects that give items, skills
// and spells their behaviour. Their owner's container (CContainerForPlugInBehaviors) hands each
// event to every plug-in in list order; each plug-in adds its own effect or veto. The base
// answers every event with nothing: CanUseNow true, the queries false or 0.
//
// Plug-ins are data objects loaded with their item and owned by its container; they keep no
// run-time state between events unless a class says so. Main thread only.

#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAIBase;
class CAction;
class CFrameInterface;
class CLayer;
class CMessage;

class CPlugInBehavior : public CObject {
    DECLARE_CLASS_INFO(CPlugInBehavior)

public:
    ~CPlugInBehavior() override { DestroyOwnFields(); }

    virtual void DrawDebug(CLayerPart* part, CFrameInterface* frame);
    virtual void AccumulateDamage(CPlugInUseContext& context);
    virtual void Use(CPlugInUseContext& context);
    virtual bool CanUseNow(CPlugInUseContext& context);
    // Hooks of stacked items (merging, the count: -1 for unlimited), the spell query and the
    // weapon-value query.
    virtual void          MergeInstances(std::int32_t first, std::int32_t second, std::int32_t third);
    virtual void          OnSelected(PlugInSelectionRecord& selection);
    virtual void          OnDeselected(PlugInSelectionRecord& selection);
    virtual std::int32_t  GetItemCount();
    virtual void          AddInstances(std::int32_t count);
    virtual void          ConsumeInstances(SPlugInConsume& consume);
    virtual bool          IsSpell(std::int32_t value);
    virtual std::int32_t  GetWeaponValue();
    virtual void          GetAttackParameters(PlugInAttackParameters& info);
    virtual void          Strike(CPlugInUseContext& context);
    virtual void          Launch(CLaunchRequest& launch);
    // False when this plug-in's launch would fire nothing (a launcher without a target or
    // anything to launch): the container then raises no launch, so nothing is paid for it.
    virtual bool          WouldLaunch(const CLaunchRequest& launch);
    virtual void          CreateProjectile(CLaunchRequest& launch);
    virtual void          DescribeDamageRange(PlugInDamageRangeRecord& description);
    virtual void          PlaySequence(SPlugInSequence& sequence);
    virtual bool          HandleMessage(CMessage* message);
    virtual bool          MatchesInteractionFilter(SPlugInFilter& filter);
    virtual void          Equip(SPlugInEquip& equip);
    virtual void          Unequip(SPlugInEquip& equip);
    virtual void          QueryEquipNeeds(SPlugInEquipNeeds& needs);

protected:
    // Runs the action held in `field` with this plug-in as its owner; false without an action.
    // The trigger AI is the given AI when it can act as one (a character profile), else none.
    bool RunAction(CAction*& field, CLayer* map, CLayerPart* triggerPart, CAIBase* triggerAI,
                   CLayerPart* instigator);
    // Has the launched item's plug-ins accumulate the damage of the launch into the bundle.
    static void ComputeLaunchDamage(const CLaunchRequest& launch, CCanOfWhoopAss& bundle);
};

// The character whose item, skill or spell runs an action just now (Use, OnSelected,
// OnDeselected), or none: statistic actions fall back on it when their target does not resolve.
CAICharacterProfile* GetCurrentPlugInUser();
void                 SetCurrentPlugInUser(CAICharacterProfile* profile);
