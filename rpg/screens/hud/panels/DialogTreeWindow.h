#pragma once
// CDialogTreeWindow: the dialogue window
//
// What the player sees of a conversation: the node's text under the tree's name, and one button
// per reply the server offered (bit i of the reply mask: reply i), labelled with the reply's text
// or "Continue" when it has none, with the reply's icon left of it; with nothing offered a lone
// "Continue" button stands for no reply. Skin and fonts come from the dialogue display options; the
// tree's portrait shows on the stat bar while the window is open. A click sends the reply's index (-1 for the lone "Continue"), ends the node's recording,
// hides the window at once and closes it half a second later; while the game is paused a click
// does nothing. At most one dialogue window is open: a new node replaces it. The HUD's button bar
// hosts it, 8 pixels from its left and 24 from its top, and grows to fit it while it is open;
// without a HUD it stands at that place on the screen window. A new window traces what it shows
// as the line "dialogue: <tree name>: <text> | <reply> | ..." (ShownTextTrace.h).
//
// Contract: main thread only; the window owns its controls as children.

#include "rpg/windows/frames/FramedWindow.h"

#include <cstdint>
#include <vector>

class CDialogNode;
class CJButton;
struct SVoiceSpeaker;

class CDialogTreeWindow : public CJFramedWindow {
public:
    static constexpr std::int32_t kWidth = 400;
    static constexpr float kCloseDelay = 0.5f;

    CDialogTreeWindow(CJWindow* parent, std::uint32_t tree, const CDialogNode& node, std::uint32_t replyMask);
    ~CDialogTreeWindow() override;

    static CDialogTreeWindow* GetOpen();

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    // The button of reply i (null when not offered), and the lone "Continue" (null when replies are).
    CJButton* GetReplyButton(std::uint32_t reply) const { return reply < m_Replies.size() ? m_Replies[reply] : nullptr; }
    CJButton* GetContinueButton() const { return m_pContinue; }
    bool      IsClosing() const { return m_fCloseTimer > 0.0f; }

private:
    void Choose(std::int32_t reply);

    std::vector<CJButton*> m_Replies;  // children, by reply index; null for replies not shown
    CJButton*              m_pContinue = nullptr;  // a child, or null
    float                  m_fCloseTimer = 0.0f;
};
