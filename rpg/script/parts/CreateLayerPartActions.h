#pragma once
// The creation actions
//
// CCreateLayerPartAction puts a new layer part on a map: one at each part "New Location" names
// (at its map position, on its map or else on the local player's), or one where the part was
// made when the list is empty. "Random Location Delta" moves it a random distance below the delta
// in a random direction (the scripts' random generator: distance, then angle); "Copy Height"
// gives it the location's rendering height (0 without an entity there). With a "Warp Behavior"
// a plain entity is first remade as an animated one with the same property values, and the new
// entity starts hidden (visibility ratio 0 at 0) while a copy of the behaviour runs on it in a
// temporary task that stands in for its main AI. The new part is always active. The legacy line
// "Warp In" with a value other than 0 gives a default warp behaviour.
//
// Four classes make the part: CCloneAction copies the one part "Source Name" names,
// CCreateDefaultEntityAction makes a model's default entity, CCreateEntityFromCanAction copies a
// canned layer part (a canned entry without a layer part fails the action), and
// CCreateCustomEntityAction copies the entity it holds. Nothing changes on the map when the part
// cannot be made. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CEntityAnimated;
class CObject;
struct SFloatPoint;

class CCreateLayerPartAction : public CAction {
    DECLARE_CLASS_INFO(CCreateLayerPartAction)

public:
    ~CCreateLayerPartAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    // The new part, not placed and on no map; null fails the creation.
    virtual CLayerPart* CreateLayerPart(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) = 0;
    // Makes, places, adds and activates one part; a null position keeps where it was made.
    bool CreateAndPlace(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                        const SFloatPoint* position, float height);
    // Hides the entity and runs a copy of the warp behaviour on it until the behaviour is done.
    static void StartWarpIn(CEntityAnimated& entity, const CObject& warpBehavior);

    CStr         m_NewLocation;                  // "New Location"
    std::uint8_t m_bCopyHeight = 0;              // "Copy Height"
    float        m_fRandomLocationDelta = 0.0f;  // "Random Location Delta", pixels
    CObject*     m_pWarpBehavior = nullptr;      // "Warp Behavior", owned: a CRenderEffectBehavior
};

class CCloneAction : public CCreateLayerPartAction {
    DECLARE_CLASS_INFO(CCloneAction)

public:
    ~CCloneAction() override { DestroyOwnFields(); }
    CLayerPart* CreateLayerPart(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CStr         m_SourceName;               // "Source Name"
    CStr         m_NewName;                  // "New Name"
    std::uint8_t m_bSetFacingAngle = 0;      // "Set Facing Angle"
    float        m_fNewFacingAngle = 0.0f;   // "New Facing Angle", radians
};

class CCreateDefaultEntityAction : public CCreateLayerPartAction {
    DECLARE_CLASS_INFO(CCreateDefaultEntityAction)

public:
    ~CCreateDefaultEntityAction() override { DestroyOwnFields(); }
    CLayerPart* CreateLayerPart(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nModelToCreate = 0;  // "Model to Create"
    CStr          m_NewName;             // "New Name"
};

class CCreateEntityFromCanAction : public CCreateLayerPartAction {
    DECLARE_CLASS_INFO(CCreateEntityFromCanAction)

public:
    ~CCreateEntityFromCanAction() override { DestroyOwnFields(); }
    CLayerPart* CreateLayerPart(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nCannedEntity = 0;  // "Canned Entity to Create"
    CStr          m_NewName;            // "New Name"
};

class CCreateCustomEntityAction : public CCreateLayerPartAction {
    DECLARE_CLASS_INFO(CCreateCustomEntityAction)

public:
    ~CCreateCustomEntityAction() override { DestroyOwnFields(); }
    CLayerPart* CreateLayerPart(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CObject* m_pEntity = nullptr;  // "Entity", owned: a CEntityBase
};
