/*
 * Shows one dialog node as a window with its text and a button for each reply the mask allows, or
 * a lone Continue button. OpenDialogWindow finds the node, closes the previous dialog, starts the
 * voice-over and hands the new window to the game. A click arrives in NotifyParent, which turns
 * the button into a reply index for Choose; Choose sends it and starts a timer, and Update
 * destroys the window when that runs out.
 */
#include "rpg/screens/hud/DialogTreeWindow.h"

#include "rpg/content/AICharacterProfile.h"
#include "rpg/content/DialogTree.h"
#include "rpg/content/DialogTreeDisplay.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/sound/VoiceOverPlayer.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/CharacterClientData.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

CDialogTreeWindow* g_pOpen = nullptr;

constexpr std::int32_t kTextWrap = 370;     // the node text's wrap width
constexpr std::int32_t kIconColumn = 30;    // left of the reply buttons, for their icons
constexpr std::int32_t kButtonMargin = 12;  // a reply's caption wraps this much inside the text
constexpr std::int32_t kPlaceBelowText = 1;
constexpr std::int32_t kPlaceBelowLast = 8;
constexpr const char*  kHudTheme = "QURN HUD Skin Theme";  // the HUD's, which the game requires

const CLocalizedCaption& ContinueCaption()
{
    static const CLocalizedCaption s_Continue("Continue", "Default response for dialog with no responses");
    return s_Continue;
}

void StopVoiceOver()
{
    if (CVoiceOverPlayer* player = GetVoiceOverPlayer()) player->StopCurrent();
}

CJButton* AddButton(CDialogTreeWindow& window, const CStr& text)
{
    auto* button = new CJButton(&window, "");
    // The caption wraps at 358 (370 less the margin of 12); without a font it stays unwrapped.
    const CStr caption = button->GetFont() ? button->GetFont()->WrapText(text, kTextWrap - kButtonMargin) : text;
    button->SetCaption(caption.GetCString());
    button->FitToCaption();  // a button is made fitting its empty caption
    window.AddChildAtBack(button, kPlaceBelowLast, nullptr, kDefaultDistance, kDefaultDistance, 0);
    return button;
}

// The sheet's copy reaches a network client; where the game runs, the hero's own name is at hand
// (a game run in this process sends no sheet to itself).
CStr LocalPlayerName()
{
    if (!CLayerHolder::IsNetworkClient())
        if (const CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(0))
            return profile->GetUserAssignedName();
    return GetLocalCharacterClientData().GetName();
}

}  // namespace

CDialogTreeWindow::CDialogTreeWindow(CJWindow* parent, std::uint32_t tree, const CDialogNode& node,
                                     std::uint32_t replyMask)
    : CJFramedWindow(parent, "Dialog tree test")
{
    g_pOpen = this;
    const CDialogTree* dialog = GetDialogTreeList().GetAt(tree);
    SetCaption(dialog ? dialog->GetName().GetText().GetCString() : "");
    SetWidth(kWidth);
    const CStr name = LocalPlayerName();

    auto* text = new CJStaticText(this, node.GetText(name));
    text->SetWrapWidth(kTextWrap);
    AddChildAtBack(text, kPlaceBelowText, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // The buttons start right of the text, leaving a column for the reply icons.
    text->MoveTo(text->GetRect().left + kIconColumn, text->GetRect().top);
    // Slots keep the node's own reply indices, because a slot's index is what gets sent. With
    // three replies and mask 5 (binary 101), slots 0 and 2 hold buttons and slot 1 stays null.
    m_Replies.assign(node.GetReplyCount(), nullptr);
    for (std::uint32_t i = 0; i < node.GetReplyCount() && i < CDialogNode::kMaxReplies; ++i) {
        const CDialogNodeReply* reply = node.GetReply(i);
        if (!reply || (replyMask >> i & 1u) == 0) continue;
        const CStr replyText = reply->GetReplyText(name);
        m_Replies[i] = AddButton(*this, replyText.IsNotEmpty() ? replyText : CStr(ContinueCaption().GetCString()));
    }
    // The text goes back only after the replies have been placed against its shifted position.
    text->MoveTo(text->GetRect().left - kIconColumn, text->GetRect().top);
    bool any = false;
    for (const CJButton* button : m_Replies) any = any || button;
    // Without this button, a node whose replies are all absent or masked out would offer nothing
    // to click.
    if (!any) m_pContinue = AddButton(*this, CStr(ContinueCaption().GetCString()));
}

CDialogTreeWindow::~CDialogTreeWindow()
{
    // A newer window may already have taken the pointer, so only its own entry is cleared.
    if (g_pOpen == this) g_pOpen = nullptr;
    StopVoiceOver();
}

CDialogTreeWindow* CDialogTreeWindow::GetOpen() { return g_pOpen; }

void CDialogTreeWindow::Update(float elapsed)
{
    CJFramedWindow::Update(elapsed);
    // A timer at or below 0 means that no reply has been chosen, so the window stays open.
    if (m_fCloseTimer <= 0.0f) return;
    m_fCloseTimer -= elapsed;
    if (m_fCloseTimer <= 0.0f) Destroy();
}

void CDialogTreeWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // A window whose reply has gone vanishes at once.
    if (IsClosing()) return;
    CJFramedWindow::Draw(frame);
}

void CDialogTreeWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code == kNotifyClicked && sender) {
        // The sender is known to be non-null here, so an absent Continue button or an empty reply
        // slot cannot match it.
        if (sender == m_pContinue) return Choose(CDialogTreeDisplay::kNoReply);
        for (std::size_t i = 0; i < m_Replies.size(); ++i)
            if (m_Replies[i] == sender) return Choose(static_cast<std::int32_t>(i));
    }
    CJFramedWindow::NotifyParent(sender, code);
}

void CDialogTreeWindow::Choose(std::int32_t reply)
{
    const CGameBase* game = GetGame();
    // During the closing delay the buttons still exist, so this keeps a second click from sending
    // another response. While the game is paused, clicks are dropped.
    if ((game && game->IsPaused()) || IsClosing()) return;
    StopVoiceOver();
    CDialogTreeDisplay::SendResponse(reply);
    m_fCloseTimer = kCloseDelay;
}

void OpenDialogWindow(std::uint32_t tree, const CStr& nodeID, std::uint32_t replyMask, const SVoiceSpeaker& position)
{
    const CDialogTree* dialog = GetDialogTreeList().GetAt(tree);
    const CDialogNode* node = dialog ? dialog->FindNodeByID(nodeID.GetCString(), nullptr) : nullptr;
    CGameBase* game = GetGame();
    // These checks come before the old dialog is closed, so a request that cannot be met leaves it
    // open.
    if (!node || !game || !CScreenWindow::GetInstance()) return;
    // Closing comes before the new voice-over, because the old window's destructor stops whatever
    // is playing.
    CloseDialogWindow();
    PlayDialogNodeVoiceOver(tree, *node, &position);
    CJThemedWindow theme(kHudTheme);
    auto* window = new CDialogTreeWindow(&theme, tree, *node, replyMask);
    window->MoveTo(8, 24);
    game->AddWindow(window, false);
}

void CloseDialogWindow()
{
    if (CDialogTreeWindow* open = CDialogTreeWindow::GetOpen()) open->Destroy();
}
