#pragma once
// The layer-part state actions
//
// Each acts on the parts its "Target Name" names and answers true when any of them did
// something: show, hide, mark stationary, activate and deactivate answer false for a part already
// in that state (so activating never restarts a part's AIs or repeats its warp-in); the collision
// setters always answer true. Activating can stagger its parts in time, play their activate sound
// and warp them in. The model actions change an entity's model (and its first child's) or test it
// against a list; the category actions add, remove, replace or test the part's category bits;
// CSetName renames the entities "Old Name" names. Flag changes go through the part's flag calls,
// so activation starts and stops the part and the map hears of every change.

#include "rpg/script/targets/TargetedActionBody.h"

#include <cstdint>

class CShowAction : public CAction {
    TARGETED_ACTION_BODY(CShowAction)
};

class CHideAction : public CAction {
    TARGETED_ACTION_BODY(CHideAction)
};

class CSetStationaryFlagAction : public CAction {
    TARGETED_ACTION_BODY(CSetStationaryFlagAction)
};

class CSetCollidableAction : public CAction {
    TARGETED_ACTION_BODY(CSetCollidableAction)
    std::uint8_t m_bCollidable = 1;  // "Collidable"
};

class CSetTriesToCollideAction : public CAction {
    TARGETED_ACTION_BODY(CSetTriesToCollideAction)
    std::uint8_t m_bTriesToCollide = 1;  // "Tries To Collide"
};

class CActivateAction : public CAction {
    TARGETED_ACTION_BODY(CActivateAction)
    std::uint8_t m_bPlayActivateSound = 0;         // "Play Activate Sound"
    float        m_fDelayBetweenActivations = 0.0f;  // "Delay Between Activations", seconds
    CObject*     m_pWarpBehavior = nullptr;        // "Warp Behavior", owned: a CRenderEffectBehavior
};

class CDeactivateAction : public CAction {
    TARGETED_ACTION_BODY(CDeactivateAction)
};

class CSetModelAction : public CAction {
    TARGETED_ACTION_BODY(CSetModelAction)
    std::uint32_t m_nNewModel = 0;       // "New Model"
    std::uint32_t m_nNewChildModel = 0;  // "New Child Model", 0 for none
};

class CSetName : public CAction {
    TARGETED_ACTION_BODY(CSetName)
    CStr m_NewName;  // "New Name"; m_TargetName holds "Old Name"
};

class CCheckModelAction : public CAction {
    TARGETED_ACTION_BODY(CCheckModelAction)
    std::uint32_t* m_pAllowedModels = nullptr;  // "Allowable Models", owned: model-list indexes
    std::uint32_t  m_nAllowedModels = 0;
    std::uint32_t  m_nAllowedCapacity = 0;
};

class COldBad_S_e_t__C_a_t_e_g_o_r_y_Action : public CAction {
    TARGETED_ACTION_BODY(COldBad_S_e_t__C_a_t_e_g_o_r_y_Action)
    std::uint32_t m_nNewCategory = 0;  // "New Category", category bits
};

class CAddCategoryAction : public CAction {
    TARGETED_ACTION_BODY(CAddCategoryAction)
    std::uint32_t m_nCategories = 0;  // "Categories to add"
};

class CRemoveCategoryAction : public CAction {
    TARGETED_ACTION_BODY(CRemoveCategoryAction)
    std::uint32_t m_nCategories = 0;  // "Categories To Remove"
};

class CCheckCategoryAction : public CAction {
    TARGETED_ACTION_BODY(CCheckCategoryAction)
    std::uint32_t m_nCategories = 0;  // "Category to check for"
};
