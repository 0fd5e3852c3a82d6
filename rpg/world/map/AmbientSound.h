#pragma once
// CAmbientSound (least form)
//
// One looping sound of a map (a waterfall, a fire), usually sitting on a layer part, its
// "Parent Actor". The map keeps them in its "Ambient Sounds" array and writes them with the map
// and with saved games, so a loaded sound keeps its radii and its "Muted" and "ShouldBePlaying"
// state. This least form holds the saved values and follows its parent (it forgets a parent
// that leaves scope, dies or is deleted); playing, fading and panning come with the map's sound
// handling, which completes this class. The property names are the ones map files store,
// misspellings included.
//
// Contract: subscribed to its parent while it has one (a saved game restores the subscription
// with the parent's publisher); does not own it. Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

#include <cstdint>

class CLayer;
class CLayerPart;

class CAmbientSound : public CObject {
    DECLARE_CLASS_INFO(CAmbientSound)

public:
    ~CAmbientSound() override;

    // Unsubscribes from the old parent, takes the new one's map and subscribes to it.
    void        SetParentActor(CLayerPart* part);
    CLayerPart* GetParentActor() const { return m_pParent; }
    CLayer*     GetOwningMap() const { return m_pOwningMap; }

    void Notify(CObject* sender, const char* eventName) override;

    std::int32_t m_nSoundIndex = -1;             // "Ambient Sound Index"
    bool         m_bMuted = false;               // "Muted"
    bool         m_bShouldBePlaying = false;     // "ShouldBePlaying"
    float        m_fAmbientRadius = 0.0f;        // "Abient Radius"
    float        m_fAmbientRadiusSquared = 0.0f; // "Abient Radius Sqrd"
    float        m_fFullyPositionalRadius = 0.0f;  // "Fully Positional Radius"
    float        m_fFadeOutRadius = 0.0f;        // "Fade Out Radius"

private:
    CLayerPart* m_pParent = nullptr;  // "Parent Actor", borrowed: subscribed
    CLayer*     m_pOwningMap = nullptr;  // borrowed: the parent's map
};
