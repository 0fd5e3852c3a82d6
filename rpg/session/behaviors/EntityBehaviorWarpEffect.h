#pragma once
// CEntityBehaviorWarpEffect
//
// Warps an entity in or out behind its warp effect over "Warp Time" seconds. While it runs the
// effect sits in the entity's render effects; a warp in raises the entity's visibility ratio 0
// (its first fade factor) from 0 to full in the first third while the distortion stays full, then
// lets the distortion die away; a warp out mirrors it. When the time is up the final ratio is
// set, the effect leaves the entity and its Stationary flag returns if it had one.
//
// Ownership: the behaviour owns its effect ("Warp Effect"); the entity is given a copy of it,
// which the entity's effect list owns and deletes when the entity ends first. The entity is held
// by checked id ("Debug/WhoWereConnectedTo", saved as a reference), so a behaviour that outlives
// its entity never touches the copy again, and saves no entity and only its own effect. Effect
// lists are not saved: a warp read from a saved game gives its entity a new copy at its next
// update. A "Warp Time" of 0 or less finishes at the first update. Main thread only.

#include "rpg/world/parts/PartReferenceProperty.h"
#include "rpg/models/effects/RenderEffect.h"

class CLayerPart;
class CWarpEffect;

class CEntityBehaviorWarpEffect : public CRenderEffectBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorWarpEffect)

public:
    ~CEntityBehaviorWarpEffect() override;

    bool           Begin(CEntityAnimated* entity) override;
    bool           Update(float timeStep, CEntityAnimated* entity) override;
    // The copy the entity shows while it exists, else the behaviour's own effect.
    CRenderEffect* GetRenderEffect() override;

    void SetWarpIn(bool in) { m_bWarpIn = in; }
    void SetWarpTime(float seconds) { m_fWarpTime = seconds; }

private:
    // Deletes the copy from the entity it was put on, when that entity still exists.
    void DetachEffect();
    // Gives the entity a copy of the effect and remembers the entity.
    void AttachEffect(CEntityAnimated* entity);
    // The copy on the entity, or null when none is on it or the entity is gone.
    CRenderEffect* GetShownEffect() const;

    bool                    m_bWarpIn = true;        // "Warp In"
    float                   m_fWarpTime = 1.0f;      // "Warp Time", seconds
    CObject*                m_pWarpEffect = nullptr;  // owned: "Warp Effect", a CWarpEffect
    float                   m_fCurWarpTime = 0.0f;   // "Cur Warp Time", seconds
    bool                    m_bWasStationary = false;  // "Debug/Was Stationary"
    CPartRef                m_Entity;                // "Debug/WhoWereConnectedTo": the entity wearing the effect
    CRenderEffect*          m_pShownEffect = nullptr;  // the entity's: read only while m_Entity resolves
};
