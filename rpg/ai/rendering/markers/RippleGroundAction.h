#pragma once
// CRippleGroundAction
//
// Starts a ground ripple (RippleGround.h) around the one part that "Name of Target" names, on
// this machine and, through "CRippleGroundAction::Client_RippleGround", on every other player's
// machine (index 0, this machine's own, is skipped); each ripple entity deletes itself when done.
//
// Bad input: the call's handler drops short bodies and settings outside the properties' ranges
// or positions that are not finite. Main thread only.

#include "rpg/ai/rendering/markers/RippleGround.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CMessageBlock;

class CRippleGroundAction : public CAction {
    DECLARE_CLASS_INFO(CRippleGroundAction)

public:
    ~CRippleGroundAction() override { DestroyOwnFields(); }

    // False when the target cannot be resolved; while a cut scene is fast-forwarded it starts
    // nothing (and sends nothing).
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    // Drops the legacy property "Done".
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    // The handler of "CRippleGroundAction::Client_RippleGround", on the local player's map.
    static void HandleRippleGround(CMessageBlock& block);

    SGroundRipple m_Ripple;
    CStr          m_Target;  // "Name of Target"
};
