#pragma once
// CEntityBehaviorWarpEffect
//
// Warps an entity in or out behind its warp effect over "Warp Time" seconds. While it runs the
// effect sits in the entity's render effects; a warp in raises the entity's visibility ratio 0
// (its first fade factor) from 0 to full in the first third while the distortion stays full, then
// lets the distortion die away; a warp out mirrors it. When the time is up the final ratio is
// set, the effect leaves the entity and its Stationary flag returns if it had one.
//
// Ownership: the behaviour owns its effect ("Warp Effect") except while it sits in an entity's
// effect list, which deletes it when the entity ends first; the entity is held by checked id, so
// the behaviour then forgets the effect instead of deleting it again. A "Warp Time" of 0 or less finishes at the
// first update. Main thread only.

#include "rpg/core/objects/CheckedId.h"
#include "rpg/models/effects/RenderEffect.h"

class CLayerPart;
class CWarpEffect;

class CEntityBehaviorWarpEffect : public CRenderEffectBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorWarpEffect)

public:
    ~CEntityBehaviorWarpEffect() override;

    bool           Begin(CEntityAnimated* entity) override;
    bool           Update(float timeStep, CEntityAnimated* entity) override;
    CRenderEffect* GetRenderEffect() override;

    void SetWarpIn(bool in) { m_bWarpIn = in; }
    void SetWarpTime(float seconds) { m_fWarpTime = seconds; }

private:
    // Takes the effect off the entity it was put on, when that entity still exists.
    void DetachEffect();

    bool                    m_bWarpIn = true;        // "Warp In"
    float                   m_fWarpTime = 1.0f;      // "Warp Time", seconds
    CObject*                m_pWarpEffect = nullptr;  // owned: "Warp Effect", a CWarpEffect
    float                   m_fCurWarpTime = 0.0f;   // "Cur Warp Time", seconds
    bool                    m_bWasStationary = false;  // "Debug/Was Stationary"
    CCheckedRef<CLayerPart, CLayerPart> m_Entity;    // the entity Begin put the effect on
    bool                    m_bAttached = false;     // the effect is in that entity's list
};
