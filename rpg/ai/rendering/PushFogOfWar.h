#pragma once
// CAIPushFogOfWar
//
// Keeps the fog of war pushed back in an ellipse around its part while it runs. The terrain of
// the local player's map holds numbered fog push entries (PlasmaTileMap.h); the AI takes one at
// its first update and keeps it in step through two remote calls that it sends to every player
// index, its own machine included: every machine, the sending one too, writes the entry in the
// call handlers, so the entries agree everywhere. A call goes out only when its values changed
// or the player count did (a new player then gets them at once).
//
// The entry is released locally when the AI is deactivated, its part changes maps or the AI is
// destroyed; other machines keep their copy in use. The next update takes a new entry.
//
// Bad input: the handlers drop short bodies; the terrain refuses entry indexes past its bound and
// ranges that are not finite. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CExpression;
class CMessageBlock;
class CPlasmaTileMap;

class CAIPushFogOfWar : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIPushFogOfWar)

public:
    static constexpr float kDefaultRatio = 0.71276593f;

    ~CAIPushFogOfWar() override;

    void Update(CLayerPart* part, float timeStep) override;
    // Answers false to every message; deactivation releases the entry.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void OnMapChanged(CLayerPart* part, CLayer* map) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    void ResetToDefaults() override;
    // Reads the legacy "Radius To Push" (an integer) into a constant "Push Radius".
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    std::int32_t GetEntryIndex() const { return m_nEntry; }

    // The handlers of "CAIPushFogOfWar::Client_UpdateXY" and "::Client_UpdateDistanceInfo",
    // on the terrain of the local player's map.
    static void HandleUpdateXY(CMessageBlock& block);
    static void HandleUpdateDistanceInfo(CMessageBlock& block);

    CExpression* m_pPushRadius = nullptr;  // "Push Radius", owned
    float        m_fRatio = kDefaultRatio;  // "YX Ratio"

private:
    // Forgets the entry, clearing its in-use flag on the terrain given (none: only forgets).
    void ReleaseEntry(CPlasmaTileMap* terrain);
    float EvaluateRadius(CLayerPart* part) const;

    std::int32_t  m_nEntry = -1;
    std::uint32_t m_nPlayersAtLastSend = 0;
};
