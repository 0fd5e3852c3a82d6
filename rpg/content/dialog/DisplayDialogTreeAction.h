#pragma once
// CDisplayDialogTreeAction
//
// The script action that starts a conversation: it names a node of a tree, the speaker
// ("$trigger" unless told otherwise) and the player spoken to ("$Instigator"), each of which must
// resolve to exactly one map part. It does not wait; the conversation goes on by itself. A node
// the tree lacks is reported as the script error "CDialogTreeDisplay failed". Files may name the
// class "CDialogTreeAction".
//
// Contract: main thread only.

#include "rpg/content/dialog/DialogTreeNodeAction.h"
#include "rpg/core/text/Str.h"

class CDisplayDialogTreeAction : public CDialogTreeNodeAction {
    DECLARE_CLASS_INFO(CDisplayDialogTreeAction)

public:
    ~CDisplayDialogTreeAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr m_Speaker;  // "Speaker"
    CStr m_Player;   // "Player Being Spoken To"
};
