#pragma once
// CDisplayDialogBalloonAction
//
// The script action that shows one node of a tree in a speech balloon above a map part ("Name of
// Position", "$trigger" unless told otherwise, moved by "Position Offset"), asking nothing. On the
// machine that runs the session it shows the balloon, plays the node's voice-over there, logs
// the line for the first player when the part is within 470 map units of that player's
// character ("Include In Log"), and sends "CDisplayDialogBalloonAction::Client_DisplayBalloon"
// to every other player, who shows, hears and logs it in turn. The balloon stays the text's
// length / 30 + 2 seconds, or the voice-over's length when there is one; a clone of "After
// Action" runs when that time is over. While a cut scene is fast-forwarded nothing is shown,
// heard or logged, and "After Action" runs almost at once.
//
// Bad input: a node index of 1024 or more cannot travel in the call's 10 bits: no balloon is sent
// to the other players (the server still shows its own); a client checks the received index
// against the tree's nodes and shows nothing for one past them. The time is clamped to 0..600 s.
//
// Contract: main thread only.

#include "rpg/content/dialog/DialogTreeNodeAction.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CMessageBlock;

class CDisplayDialogBalloonAction : public CDialogTreeNodeAction {
    DECLARE_CLASS_INFO(CDisplayDialogBalloonAction)

public:
    static constexpr std::uint32_t kNodeBits = 10;
    static constexpr float         kTimeScale = 109.225f;  // 65535 stands for 600 s
    static constexpr float         kLogDistanceSquared = 220900.0f;  // 470 map units

    ~CDisplayDialogBalloonAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // The seconds a balloon of the text stays without a voice-over.
    static float DisplayTimeOf(const CStr& text);
    // The display time as the call carries it (16 bits) and back.
    static std::uint32_t EncodeTime(float seconds);
    static float         DecodeTime(std::uint32_t bits);

private:
    CStr       m_Position;                  // "Name of Position"
    SFloatPair m_Offset{0.0f, -75.0f};      // "Position Offset"
    CAction*   m_pAfterAction = nullptr;    // "After Action", owned
    bool       m_bIncludeInLog = true;      // "Include In Log"
};

// The handler of "CDisplayDialogBalloonAction::Client_DisplayBalloon".
void HandleClientDisplayBalloon(CMessageBlock& block);
