#pragma once
// CAmbientSound
//
// One looping sound of a map (a waterfall, a fire), usually sitting on a layer part, its
// "Parent Actor", whose position is the sound's. The map keeps them in its "Ambient Sounds"
// array and writes them with the map and with saved games, so a loaded sound keeps its radii and
// its "Muted" and "ShouldBePlaying" state; its buffer is made by the first update after loading.
// It is heard only while its map is the active map and the session's view centre is nearer
// than the fade-out radius: full volume within the fully positional radius, falling linearly to
// -3333 at the fade-out radius; panned by the horizontal offset beyond the ambient radius, fully
// (+-10000) at the fully positional radius. The property names are the ones map files store,
// misspellings included.
//
// Contract: subscribed to its parent while it has one (a parent read from a saved game is
// subscribed to when the save's references resolve); does not own it, and forgets a parent that
// leaves scope, dies or is deleted (the next update then stops the sound). Owns its buffer, an instance taken from
// the sound list and given back on destruction. A fully positional radius not above the ambient
// radius pans fully to the side beyond the ambient radius instead of dividing by zero. Main
// thread only; Update runs every frame and allocates nothing after the buffer is made.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CLayer;
class CLayerPart;
class CSoundBuffer;

class CAmbientSound : public CObject {
    DECLARE_CLASS_INFO(CAmbientSound)

public:
    ~CAmbientSound() override;

    // Unsubscribes from the old parent, takes the new one's map and subscribes to it.
    void        SetParentActor(CLayerPart* part);
    CLayerPart* GetParentActor() const { return m_pParent; }
    CLayer*     GetOwningMap() const { return m_pOwningMap; }

    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;

    // Takes a buffer for the sound index from the sound list (looping); false, holding none,
    // when the list has none for it.
    bool          LoadBuffer(std::int32_t soundIndex);
    CSoundBuffer* GetBuffer() const { return m_pBuffer; }
    // The per-frame update: makes a missing buffer, pauses the sound off the active map or at
    // and beyond the fade-out radius, else sets volume and pan and (re)starts it.
    void Update();
    // Sets the buffer's volume and pan from the parent's distance to the view centre.
    void ApplyDistance();
    // Plays the buffer from where it is (after ApplyDistance on the active map) and marks the
    // sound as one that should play; nothing without a buffer.
    void Start();
    // Stops the buffer and marks the sound as one that should not play.
    void Stop();

    std::int32_t m_nSoundIndex = -1;             // "Ambient Sound Index"
    bool         m_bMuted = false;               // "Muted"
    bool         m_bShouldBePlaying = false;     // "ShouldBePlaying"
    float        m_fAmbientRadius = 0.0f;        // "Abient Radius"
    float        m_fAmbientRadiusSquared = 0.0f; // "Abient Radius Sqrd"
    float        m_fFullyPositionalRadius = 0.0f;  // "Fully Positional Radius"
    float        m_fFadeOutRadius = 0.0f;        // "Fade Out Radius"

private:
    void ReleaseBuffer();
    void Pause();

    std::int32_t  m_nLoadedIndex = -1;     // the sound-list index the buffer was taken for
    CSoundBuffer* m_pBuffer = nullptr;     // owned
    CLayerPart* m_pParent = nullptr;  // "Parent Actor", borrowed: subscribed
    CLayer*     m_pOwningMap = nullptr;  // borrowed: the parent's map
};
