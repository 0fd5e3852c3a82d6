#pragma once
// CAmbientSoundAI
//
// Makes its part the source of a looping ambient sound of its map: on its first update with a
// sound it registers the sound with the map's ambient-sound list (inner radius, outer = inner +
// "Fully Positional Offset", silence = outer + "Fade To Silence Offset") and starts it; the map
// fades and pans it from then on. Distances set while it plays reach the map at once; a new
// sound removes the playing one and is registered by the next update; a sound the map cannot
// add is cleared so that it is not tried again. Destroying the AI removes its sound.
//
// Contract: remembers the map it first ran on (the map outlives the parts and AIs it holds).
// Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CLayer;

class CAmbientSoundAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAmbientSoundAI)

public:
    ~CAmbientSoundAI() override;

    // Remembers the map and keeps the part updated however far the views are.
    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    // The three circles of the distances that are set.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // The setters of "Sound" and the three distances.
    void SetSound(std::uint32_t sound);
    void SetDistance(float& field, float value);

    float GetInner() const { return m_fAmbient; }
    float GetOuter() const { return m_fAmbient + m_fPositional; }
    float GetSilence() const { return GetOuter() + m_fFade; }

    std::uint32_t m_nSound = 0xFFFFFFFFu;  // "Sound"
    float         m_fAmbient = 0.0f;       // "Abient Distance"
    float         m_fPositional = 0.0f;    // "Fully Positional Offset"
    float         m_fFade = 0.0f;          // "Fade To Silence Offset"
    std::int32_t  m_nIndex = -1;           // "Debug/Ambient Sound Index"

private:
    void SendDistances();

    CLayer* m_pMap = nullptr;
};
