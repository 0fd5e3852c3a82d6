#pragma once
// CDialogNodeReply, CDialogNode
//
// A node of a dialogue tree is one line a character says ("Text", which may hold
// "%<Player Name>%"), known by its "Node ID" (compared without regard to case), with the replies
// the player may choose, known by their position. A reply may be offered only when its
// requirements hold (a canned expression by name and an expression of its own: each fails only
// when it evaluates to a value strictly between -0.01 and 0.01); it may run an action, and may
// lead on to another node of the same tree ("Go to node ID"; empty ends the conversation). A node
// holds at most kMaxReplies replies: the reply mask that offers them is 32 bits wide.
//
// Contract: a node owns its replies, a reply its expression and action. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CAction;
class CAICharacterProfile;
class CExpression;

// The text with every "%<Player Name>%" replaced by the name.
CStr FillPlayerName(const CStr& text, const CStr& playerName);
// The name that fills "%<Player Name>%" on this machine: the local character sheet's "Name" on a
// network client; where the game runs, the hero's own name (a game run in this process sends no
// sheet to itself).
CStr GetLocalPlayerName();

class CDialogNodeReply : public CObject {
    DECLARE_CLASS_INFO(CDialogNodeReply)

public:
    ~CDialogNodeReply() override { DestroyOwnFields(); }

    CStr          GetReplyText(const CStr& playerName) const { return FillPlayerName(m_ReplyText.GetText(), playerName); }
    const CLocalizedText& GetLocalizedReplyText() const { return m_ReplyText; }
    const CStr&   GetGoToNodeID() const { return m_GoToNodeID; }
    CAction*      GetCustomAction() const { return m_pCustomAction; }
    std::uint32_t GetIcon() const { return m_nIcon; }
    bool          IsDefaultReply() const { return m_bIsDefaultReply != 0; }
    // Whether both requirements hold for the player's profile.
    bool          IsAvailable(CAICharacterProfile* profile) const;
    // "*" for a default reply, the key text, "(empty reply)" for an empty one.
    void          GetDescription(CStr& out, const char* word) const override;

private:
    std::uint32_t  m_nRequirement = 0;           // "Requirement", canned-object list index; 0 none
    CExpression*   m_pCustomRequirement = nullptr;  // "Custom Requirement", owned
    CLocalizedText m_ReplyText;                  // "Reply Text"
    CStr           m_GoToNodeID;                 // "Go to node ID"
    CStr           m_ActionNote;                 // "Action work in progress"
    CAction*       m_pCustomAction = nullptr;    // "Custom Action", owned
    std::uint32_t  m_nIcon = 0;                  // "Icon", frame list index; 0 none
    std::uint8_t   m_bIsDefaultReply = 0;        // "Is Default Reply"
};

class CDialogNode : public CObject {
    DECLARE_CLASS_INFO(CDialogNode)

public:
    static constexpr std::uint32_t kMaxReplies = 32;

    ~CDialogNode() override { DestroyOwnFields(); }

    const CStr&             GetNodeID() const { return m_NodeID; }
    CStr                    GetText(const CStr& playerName) const { return FillPlayerName(m_Text.GetText(), playerName); }
    const CLocalizedText&   GetLocalizedText() const { return m_Text; }
    std::uint32_t           GetReplyCount() const { return m_nReplies; }
    const CDialogNodeReply* GetReply(std::uint32_t index) const { return index < m_nReplies ? m_Replies[index] : nullptr; }
    // Drops the replies past kMaxReplies; true when there were any.
    bool                    CutReplies();
    // "(empty dialog node)", or "VO| " when flagged, the ID and " | " and the key text.
    void                    GetDescription(CStr& out, const char* word) const override;

private:
    CStr               m_NodeID;                     // "Node ID"
    CLocalizedText     m_Text;                       // "Text"
    std::uint8_t       m_bShouldHaveVoiceover = 0;   // "Should Have Voiceover"
    CDialogNodeReply** m_Replies = nullptr;          // "Replies", owned
    std::uint32_t      m_nReplies = 0;
    std::uint32_t      m_nRepliesCapacity = 0;
};
