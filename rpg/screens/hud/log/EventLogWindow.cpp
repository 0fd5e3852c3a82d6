/*
 * Lays out a row of tab buttons above a text area and turns tab clicks into the list that area
 * shows. The constructor chooses the tabs by game type, and those it does not make stay null,
 * which the other methods use to tell the two kinds of window apart. Clicks arrive through
 * NotifyParent, which maps the sender to a mode. In a network game each draw first brings the
 * player tabs in line with the player list.
 */
#include "rpg/screens/hud/log/EventLogWindow.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/hud/log/EventLogTextWindow.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/players/PlayerListClientData.h"
#include "rpg/session/players/SessionPlayers.h"
#include "rpg/windows/controls/FlashingButton.h"

#include <algorithm>

namespace {

CEventLogWindow* g_pEventLogWindow = nullptr;

constexpr float        kPlayerTabFlashStrength = 1.0f;
constexpr std::int32_t kTextLeft = 3;  // the text area's place below the tabs
constexpr std::int32_t kTextGap = 2;

const CLocalizedCaption& ChatCaption()
{
    // A function-local static is built on first use rather than at program start; the captions
    // below work the same way.
    static const CLocalizedCaption s_Chat("Chat Log");
    return s_Chat;
}
const CLocalizedCaption& DialogCaption()
{
    static const CLocalizedCaption s_Dialog("Dialog");
    return s_Dialog;
}
const CLocalizedCaption& CombatCaption()
{
    static const CLocalizedCaption s_Combat("Combat");
    return s_Combat;
}
const CLocalizedCaption& PlayerDialogCaption()
{
    // The player tabs carry this text with its placeholder until UpdatePlayerTabs fills in a name.
    static const CLocalizedCaption s_PlayerDialog("Dialog: %s[PlayerName]");
    return s_PlayerDialog;
}

CFrame* TabPicture(const char* image, const char* state)
{
    CStr name(image);
    name.Append(state);
    CFrameList& frames = GetFrameList();
    return frames.GetAt(frames.FindOrReport(name.GetCString(), 0));
}

}  // namespace

CEventLogWindow::CEventLogWindow(CJWindow* parent) : CJWindow(parent, "")
{
    g_pEventLogWindow = this;
    if (!IsNetworkGame()) {
        m_pDialog = AddTab(DialogCaption().GetCString(), "Dialog");
    } else {
        m_pChat = AddTab(ChatCaption().GetCString(), "MChat");
        const char* images[kPlayerTabs] = {"Mplayer01", "Mplayer02", "Mplayer03", "Mplayer04"};
        for (std::uint32_t i = 0; i < kPlayerTabs; ++i) {
            // Index i ties together the tab, the entry in the player list and the dialogue list
            // kDialog0 + i.
            m_pPlayers[i] = AddTab(PlayerDialogCaption().GetCString(), images[i]);
            m_pPlayers[i]->SetFlashStrength(kPlayerTabFlashStrength);
        }
    }
    std::int32_t tabHeight = 0;
    // Runs before the text area is added, so that the area's height cannot enter the maximum.
    for (CJWindow* child = GetFirstChild(); child; child = child->GetNextSibling())
        tabHeight = std::max(tabHeight, child->GetHeight());
    m_pText = new CEventLogTextWindow(this);
    AddChildAtBack(m_pText, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pText->MoveTo(kTextLeft, tabHeight + kTextGap);
    m_pCombat = AddTab(CombatCaption().GetCString(), "Combat Dialog");
    m_pCombat->SetChecked(1);
    // AddTab has moved m_nNextTabX past the combat tab by now, so it holds the width of the whole
    // row. Two tabs of 40 by 16 give max(80, 3 + 354) = 357 wide and 16 + 2 + 124 = 142 high.
    SetSize(std::max(m_nNextTabX, kTextLeft + m_pText->GetWidth()), tabHeight + kTextGap + m_pText->GetHeight());
    if (GetLocalEventLog()) m_pText->SetMode(CEventLogTextWindow::kCombatMode);
}

CEventLogWindow::~CEventLogWindow()
{
    if (g_pEventLogWindow == this) g_pEventLogWindow = nullptr;
}

CEventLogWindow* CEventLogWindow::GetInstance() { return g_pEventLogWindow; }

CFlashingToggleButton* CEventLogWindow::AddTab(const char* caption, const char* image)
{
    // The tabs form one group: the one pressed is the list shown.
    CFlashingToggleButton* partner = m_pChat ? m_pChat : m_pDialog;
    auto* tab = new CFlashingToggleButton(this, caption, partner);
    CFrame* normal = TabPicture(image, " Normal");
    tab->SetPicture(normal, false, false);
    tab->SetPicture(TabPicture(image, " Pressed"), false, true);
    tab->SetHoverPicture(TabPicture(image, " Hover"));
    tab->SetDrawLayer(1);
    AddChildAtBack(tab, 0, nullptr, 0, 0, kPlaceNoGrow);
    // Without a normal picture the tab gets no size and takes no room in the row.
    const std::int32_t width = normal ? static_cast<std::int32_t>(normal->GetWidth()) : 0;
    const std::int32_t height = normal ? static_cast<std::int32_t>(normal->GetHeight()) : 0;
    tab->SetRectXYWH(m_nNextTabX, 0, width, height);
    m_nNextTabX += width;
    return tab;
}

void CEventLogWindow::UpdatePlayerTabs()
{
    const CPlayerListClientData* players = GetLocalCharacterClientData().GetPlayerList();
    for (std::uint32_t i = 0; i < kPlayerTabs; ++i) {
        if (!m_pPlayers[i]) continue;
        // Without a player list, or past its end, the result is null; the tab is then hidden and
        // keeps its last caption.
        const CPlayerListClientDataItem* player =
            players && i < players->GetPlayerCount() ? players->GetPlayer(i) : nullptr;
        m_pPlayers[i]->Show(player != nullptr, 0);
        if (player)
            m_pPlayers[i]->SetCaption(
                FormatPlayerNotice(PlayerDialogCaption().GetCString(), player->GetName().GetCString()).GetCString());
    }
}

void CEventLogWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // The chat tab exists only in a network window, so it serves as the test for one.
    if (m_pChat) UpdatePlayerTabs();
    CJWindow::Draw(frame);
}

void CEventLogWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code != kNotifyClicked || !sender) return CJWindow::NotifyParent(sender, code);
    // The value ~0u marks a sender that is none of the tabs; its click goes on to the base class
    // below.
    std::uint32_t mode = ~0u;
    if (sender == m_pCombat) mode = CEventLogTextWindow::kCombatMode;
    else if (sender == m_pChat) mode = CEventLogTextWindow::kChatMode;
    else if (sender == m_pDialog) mode = CGameCharacterEventLog::kDialog0;
    // Tabs that were not made are null and cannot match, because a null sender has already been
    // turned away.
    for (std::uint32_t i = 0; i < kPlayerTabs; ++i)
        if (sender == m_pPlayers[i]) mode = CGameCharacterEventLog::kDialog0 + i;
    if (mode == ~0u) return CJWindow::NotifyParent(sender, code);
    // A tab click without a local log is consumed but leaves the shown list as it is.
    if (GetLocalEventLog()) m_pText->SetMode(mode);
}

void CEventLogWindow::FlashDialogTab(std::uint32_t player)
{
    // GetPlayerTab gives null for an index above 3 and in a single-player window, so such calls do
    // nothing.
    if (CFlashingToggleButton* tab = GetPlayerTab(player)) tab->StartFlashing(-1.0f);
}
