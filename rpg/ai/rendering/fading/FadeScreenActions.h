#pragma once
// CFadeScreenDownAction, CFadeScreenUpAction
//
// Fade every player's screen to full darkness and back. Each action sends its remote call
// ("CFadeScreenDownAction::Client_Execute" with the hold time, "CFadeScreenUpAction::Client_Execute"
// empty; guaranteed) to every player index, the host's own, 0, included; the handlers start the
// screen's 0.5-second fade without waiting. A dark screen comes back by itself once held longer
// than the hold time. Fading up is sent only while this machine's screen is fully dark.
//
// Bad input: the down handler drops short bodies and hold times that are not finite or outside
// 0..5 seconds. Main thread only.

#include "rpg/script/Action.h"

class CMessageBlock;

class CFadeScreenDownAction : public CAction {
    DECLARE_CLASS_INFO(CFadeScreenDownAction)

public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kMaxHold = 5.0f;

    ~CFadeScreenDownAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    static void HandleExecute(CMessageBlock& block);

    float m_fHold = 2.0f;  // "Time Until Auto Fade Up"
};

class CFadeScreenUpAction : public CAction {
    DECLARE_CLASS_INFO(CFadeScreenUpAction)

public:
    ~CFadeScreenUpAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    static void HandleExecute(CMessageBlock& block);
};
