#pragma once
// CDialogTreeInProgress and the conversation marks on map parts
//
// A player character in a conversation holds a CDialogTreeInProgress as its dynamic property
// "Dialog Tree In Progress": the tree, the game time at which the current node started, the
// node's ID and the speaker (a checked reference, so a speaker that is gone reads as none). The
// speaker carries the dynamic flag "NPC Dialog In Progress" (trading sets the same flag). Both are
// written with the parts into maps and saved games.
//
// The replies offered to the player at the current node (bit i: reply i) are kept beside them but
// not saved: they are worked out again whenever the node is shown, after a load too.
//
// Contract: the part owns its conversation object; main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/parts/PartReferenceProperty.h"

#include <cstdint>

class CDialogTreeInProgress : public CObject {
    DECLARE_CLASS_INFO(CDialogTreeInProgress)

public:
    ~CDialogTreeInProgress() override { DestroyOwnFields(); }

    std::uint32_t GetTree() const { return m_nTree; }
    float         GetStartTime() const { return m_fTimeStarted; }
    const CStr&   GetNodeID() const { return m_NodeID; }
    CLayerPart*   GetSpeaker() const { return m_Speaker.Get(); }
    std::uint32_t GetOfferedReplies() const { return m_nOfferedReplies; }

    void Set(std::uint32_t tree, float startTime, const CStr& nodeID, CLayerPart* speaker);
    void SetOfferedReplies(std::uint32_t mask) { m_nOfferedReplies = mask; }

private:
    std::uint32_t m_nTree = 0;          // "Dialog Tree File", dialogue-tree list index
    float         m_fTimeStarted = 0;   // "TimeConversationStarted", game seconds
    CStr          m_NodeID;             // "Node ID"
    CPartRef      m_Speaker;            // "NPC Speaking to player"
    std::uint32_t m_nOfferedReplies = 0;
};

// The part's conversation, or null.
CDialogTreeInProgress* GetDialogInProgress(const CLayerPart* part);
// Gives the part the conversation (owned; null: none), deleting the one it held.
void SetDialogInProgress(CLayerPart& part, CDialogTreeInProgress* conversation);
// Takes the part's conversation away without deleting it; null when it had none.
CDialogTreeInProgress* DetachDialogInProgress(CLayerPart& part);

bool IsNpcInDialog(const CLayerPart* part);
void SetNpcInDialog(CLayerPart& part, bool talking);
