#pragma once
// CQURNAICombatTester
//
// A development aid a designer attaches to a character: while the setting "Show Combat Tester" is
// on, each map draw writes a text block next to the character with what it attacks with (for a
// launcher, the item it would launch), that item's description and damage, the attack rate, and
// the share of successful attacks of the item's kind from the AI's stored counters
// ("Successful Attack Melee = 66% (3 hits checked)"). A weapon's strike hands this AI to the blow.
//
// Contract: main thread only. The report keeps nothing between frames.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <vector>

class CQURNAICombatTester : public CLayerPartAI {
    DECLARE_CLASS_INFO(CQURNAICombatTester)

public:
    ~CQURNAICombatTester() override { DestroyOwnFields(); }

    // One line of the report; a gap after it puts the next line 3 pixels lower still.
    struct SReportLine {
        CStr text;
        bool gapAfter = false;
    };

    // Draws the report at the part's map position plus "Display/Display Position" while the
    // setting is on.
    void DrawOnMap(CLayerPart* part, CFrameInterface* frame) override;
    // The report's lines for the part, in order.
    std::vector<SReportLine> ReportLines(CLayerPart* part) const;

    void SetAttackCounts(std::uint32_t kind, std::uint32_t attacks, std::uint32_t successful);

private:
    std::uint32_t m_Attacks[3] = {};     // "Unarmed Attacks", "Melee Attacks", "Ranged Attacks"
    std::uint32_t m_Successful[3] = {};  // "Successful Unarmed Attacks", ...
    SFloatPair    m_DisplayPosition{};   // "Display/Display Position"
};
