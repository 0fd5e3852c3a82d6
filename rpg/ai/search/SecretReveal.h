#pragma once
// CAISecretReveal: put on a hidden trap or secret door. Each search that reaches its part rolls
// the searcher's "Find Traps Secret Doors" skill (plus "Reveal/Skill Adjustment", clamped to 0
// to 100) as a percentage chance per skill time unit; the first success reveals the part once:
// the reveal action runs and the prepared AIs move to the part. Later searches are ignored. A
// searcher without a character profile never finds anything. Also known as "AISecretReveal".
//
// Ownership: the AI owns its action and, until the reveal, the AIs to add. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;

class CAISecretReveal : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAISecretReveal)

public:
    ~CAISecretReveal() override { DestroyOwnFields(); }

    // True for a reveal request (whatever the roll), false for every other message.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    bool HasBeenRevealed() const { return m_bHasBeenRevealed != 0; }

private:
    void Reveal(CLayerPart* part, CLayerPart* searcher);

    std::int32_t  m_nSkillAdjustment = 0;    // "Reveal/Skill Adjustment", -100 to 100
    CAction*      m_pRevealAction = nullptr;  // "Reveal/Reveal Action", owned
    CObject**     m_ppRevealAIs = nullptr;    // "Reveal/AIs To Add", owned until handed over
    std::uint32_t m_nRevealAIs = 0;
    std::uint32_t m_nRevealAIsCapacity = 0;
    std::uint8_t  m_bHasBeenRevealed = 0;     // "Debug/Has Been Revealed"
};
