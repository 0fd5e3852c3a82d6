/*
 * Shows one node of a conversation and sends back the reply the player picks. OpenDialogWindow
 * finds the node, closes the window already open, starts the recording and builds the new window,
 * whose constructor lays out the text and the buttons. A click reaches NotifyParent, which turns
 * the button into a reply index for Choose; Choose sends it and starts the timer that Update runs
 * down before it destroys the window. g_pOpen links these steps: the constructor sets it, the
 * destructor clears it, and CloseDialogWindow finds the window through it.
 */
#include "rpg/screens/hud/panels/DialogTreeWindow.h"

#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/dialog/DialogTreeDisplayOptions.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/windows/views/SequenceImageWindow.h"

#include <string>

namespace {

// The window constructed last, or null. It does not own the window.
CDialogTreeWindow* g_pOpen = nullptr;

constexpr std::int32_t kTextWrap = 370;     // the node text's wrap width
constexpr std::int32_t kIconColumn = 30;    // left of the reply buttons, for their icons
// Captions therefore wrap at 370 - 12 = 358 pixels.
constexpr std::int32_t kButtonMargin = 12;  // a reply's caption wraps this much inside the text
constexpr std::int32_t kPlaceBelowText = 1;
constexpr std::int32_t kPlaceBelowLast = 8;

// The caption is built on the first call and then kept, so the returned reference stays valid for
// later callers.
const CLocalizedCaption& ContinueCaption()
{
    static const CLocalizedCaption s_Continue("Continue", "Default response for dialog with no responses");
    return s_Continue;
}

// Called both on a choice and from the destructor, so the recording also ends when the window
// closes without a reply.
void StopVoiceOver()
{
    if (CVoiceOverPlayer* player = GetVoiceOverPlayer()) player->StopCurrent();
}

// Makes a reply button below the rearmost child, with an optional icon; icon 0 means none. The
// font is set before the text is wrapped, because wrapping measures with the button's own font.
// Without a font the text is left unwrapped.
CJButton* AddButton(CDialogTreeWindow& window, const CStr& text, std::uint32_t icon)
{
    auto* button = new CJButton(&window, "");
    if (CFont* font = GetDialogTreeDisplayOptions().GetReplyFont()) button->SetFont(font);
    const CStr caption = button->GetFont() ? button->GetFont()->WrapText(text, kTextWrap - kButtonMargin) : text;
    button->SetCaption(caption.GetCString());
    button->FitToCaption();  // a button is made fitting its empty caption
    window.AddChildAtBack(button, kPlaceBelowLast, nullptr, kDefaultDistance, kDefaultDistance, 0);
    if (icon != 0) {
        // In the column left of the button; the button goes back to the rear, where the next one
        // is placed below it.
        auto* image = new CSequenceImageWindow(&window, GetFrameList(), CFrameList::GetPreviewFactory(), icon, nullptr);
        image->MoveTo(button->GetRect().left - kIconColumn, button->GetRect().top);
        window.AddChildAtBack(image, 0, nullptr, 0, 0, kPlaceNoGrow);
        window.SendChildToBack(button);
    }
    return button;
}

}  // namespace

// Builds a button for each reply whose bit is set in replyMask: a mask of 5 (binary 101) offers
// replies 0 and 2. An unknown tree leaves the caption empty and shows no portrait.
CDialogTreeWindow::CDialogTreeWindow(CJWindow* parent, std::uint32_t tree, const CDialogNode& node,
                                     std::uint32_t replyMask)
    : CJFramedWindow(parent, "Dialog tree test")
{
    g_pOpen = this;
    const CDialogTree* dialog = GetDialogTreeList().GetAt(tree);
    CQurnStatBar* bar = CQurnStatBar::GetInstance();
    if (bar && dialog && dialog->GetPortrait() != 0) bar->ShowPortrait(dialog->GetPortrait());
    SetCaption(dialog ? dialog->GetName().GetText().GetCString() : "");
    SetWidth(kWidth);
    const CStr name = GetLocalPlayerName();
    // What the window shows as one line: "<tree name>: <text> | <reply> | <reply>".
    std::string shown = std::string(GetCaptionText()) + ": " + node.GetText(name).GetCString();

    auto* text = new CJStaticText(this, node.GetText(name));
    if (CFont* font = GetDialogTreeDisplayOptions().GetNodeFont()) text->SetFont(font);
    text->SetWrapWidth(kTextWrap);
    AddChildAtBack(text, kPlaceBelowText, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // The buttons start right of the text, leaving a column for the reply icons.
    text->MoveTo(text->GetRect().left + kIconColumn, text->GetRect().top);
    // One slot for each reply of the node, offered or not, so that a button's position in the
    // vector is the index that gets sent. Slots of replies not offered stay null.
    m_Replies.assign(node.GetReplyCount(), nullptr);
    for (std::uint32_t i = 0; i < node.GetReplyCount() && i < CDialogNode::kMaxReplies; ++i) {
        const CDialogNodeReply* reply = node.GetReply(i);
        if (!reply || (replyMask >> i & 1u) == 0) continue;
        const CStr replyText = reply->GetReplyText(name);
        const CStr caption = replyText.IsNotEmpty() ? replyText : CStr(ContinueCaption().GetCString());
        m_Replies[i] = AddButton(*this, caption, reply->GetIcon());
        shown += std::string(" | ") + caption.GetCString();
    }
    // Undoes the shift now that the replies are placed, which leaves them 30 pixels further right
    // than the text. A lone "Continue" is added after this; it has no icon and needs no column.
    text->MoveTo(text->GetRect().left - kIconColumn, text->GetRect().top);
    bool any = false;
    for (const CJButton* button : m_Replies) any = any || button;
    if (!any) {
        m_pContinue = AddButton(*this, CStr(ContinueCaption().GetCString()), 0);
        shown += std::string(" | ") + ContinueCaption().GetCString();
    }
    TraceShownText("dialogue", shown.c_str());
}

CDialogTreeWindow::~CDialogTreeWindow()
{
    // Cleared only if it still points here, so that the end of an older window does not wipe out a
    // newer one's entry.
    if (g_pOpen == this) g_pOpen = nullptr;
    if (CQurnStatBar* bar = CQurnStatBar::GetInstance()) bar->HidePortrait();
    StopVoiceOver();
    if (CStatBarHoverTextWindow* bar = CStatBarHoverTextWindow::GetInstance()) bar->SetDialogueMode(false, 0);
}

CDialogTreeWindow* CDialogTreeWindow::GetOpen() { return g_pOpen; }

void CDialogTreeWindow::Update(float elapsed)
{
    CJFramedWindow::Update(elapsed);
    // Zero means that no close is pending. From 0.5, steps of 0.3 seconds leave 0.2 and then -0.1,
    // and the second step destroys the window. Destroy is the last call, and no member is used
    // after it.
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
    // The sender must not be null: m_pContinue and the slots of replies not offered are null too,
    // and a null sender would match one of them.
    if (code == kNotifyClicked && sender) {
        if (sender == m_pContinue) return Choose(CDialogTreeDisplay::kNoReply);
        for (std::size_t i = 0; i < m_Replies.size(); ++i)
            if (m_Replies[i] == sender) return Choose(static_cast<std::int32_t>(i));
    }
    CJFramedWindow::NotifyParent(sender, code);
}

void CDialogTreeWindow::Choose(std::int32_t reply)
{
    const CGameBase* game = GetGame();
    // A running close timer also blocks a second click, so a window that is already closing sends
    // no further response.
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
    // Returns before the open window is closed, so a request with an unknown tree or node leaves
    // the current conversation on screen.
    if (!node || !game || !CScreenWindow::GetInstance()) return;
    // Closing comes before the new recording starts, because the old window's destructor stops
    // whatever recording is current.
    CloseDialogWindow();
    PlayDialogNodeVoiceOver(tree, *node, &position);
    // The theme is the window's parent only during construction. It ends with this function, and
    // by then the window has been added to the game or to the bar.
    CJThemedWindow theme(GetDialogTreeDisplayOptions().GetSkinTheme());
    auto* window = new CDialogTreeWindow(&theme, tree, *node, replyMask);
    CStatBarHoverTextWindow* bar = CStatBarHoverTextWindow::GetInstance();
    if (!bar) {
        window->MoveTo(CStatBarHoverTextWindow::kDialogueX, CStatBarHoverTextWindow::kDialogueY);
        game->AddWindow(window, false);
        return;
    }
    // The HUD's button bar hosts the conversation and grows to fit it.
    bar->AddChildAtTop(window, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    bar->ShowBar();
    // The bar needs the window's height, which is known only once the constructor has laid out the
    // text and the buttons.
    bar->SetDialogueMode(true, window->GetHeight());
    if (CJWindow* screen = bar->GetParent()) screen->BringChildToFront(bar);
    window->MoveTo(CStatBarHoverTextWindow::kDialogueX, CStatBarHoverTextWindow::kDialogueY);
}

void CloseDialogWindow()
{
    if (CDialogTreeWindow* open = CDialogTreeWindow::GetOpen()) open->Destroy();
}
