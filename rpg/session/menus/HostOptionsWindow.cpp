/*
 * Builds the controls for hosting a game and, on start, turns them into a running network session.
 * The constructor resets the program's shared host settings and fills the controls from them; from
 * then on edits live in the controls alone until StartHosting reads them back. The start button
 * works through a click handler, while the cancel button is answered in NotifyParent.
 */
#include "rpg/session/menus/HostOptionsWindow.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/menus/LocalPlayerOptions.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/SpinBox.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/lists/DropDownList.h"

#include <cmath>

namespace {

const CLocalizedCaption s_Title("Host Options");
const CLocalizedCaption s_HostName("Host Name:");
const CLocalizedCaption s_MaxPlayers("Maximum Players:");
const CLocalizedCaption s_Password("Password:");
const CLocalizedCaption s_PasswordNote("The password is sent unencrypted: it is no secret on an untrusted network.");
const CLocalizedCaption s_NetworkType("Network Type:");
const CLocalizedCaption s_Lan("LAN: TCP/IP");
const CLocalizedCaption s_Internet("Internet (Publish game in GameSpy's game server list)");
const CLocalizedCaption s_Start("Start Game");
const CLocalizedCaption s_Cancel("Cancel");
const CLocalizedCaption s_Error("Error");
const CLocalizedCaption s_CouldNotCreate("Could not create server.");

constexpr std::uint8_t  kMaxServerName = 200;
constexpr std::uint8_t  kMaxPassword = 20;
constexpr std::int32_t  kServerNameWidth = 500;
constexpr std::int32_t  kButtonGap = 8;
constexpr std::uint32_t kListWidthUnits = 999999;

}  // namespace

// m_Settings refers to g_HostSettings itself, not to a copy, so the reset below takes effect
// program-wide as soon as the window opens.
CHostOptionsWindow::CHostOptionsWindow(CJWindow* parent)
    : CJReplacingWindow(parent, s_Title), m_Settings(g_HostSettings)
{
    // The row order matters: StartHosting treats a selected id above 0 as "publish", so the LAN
    // row has to stay first. With nothing selected the id is negative and the game counts as
    // local.
    m_NetworkTypes.Add(s_Lan, 0);
    m_NetworkTypes.Add(s_Internet, 1);
    // The reset has to come before the controls are made, because the name, password and network
    // type are taken from m_Settings.
    ResetHostSettings(m_Settings);

    auto* nameLabel = new CJStaticText(this, s_HostName);
    AddChildAtBack(nameLabel, 8, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pServerName = new CJTextEdit(this, m_Settings.m_ServerName.GetCString());
    m_pServerName->SetMaximumLength(kMaxServerName);
    m_pServerName->SetForbiddenCharacters("\\");
    AddChildAtBack(m_pServerName, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);

    auto* playersLabel = new CJStaticText(this, s_MaxPlayers);
    AddChildAtBack(playersLabel, 7, nameLabel, kDefaultDistance, kDefaultDistance, 0);
    m_pPlayers = new CJSpinBox(this, "", "19999");
    m_pPlayers->SetRange(2.0f, 4.0f);
    m_pPlayers->SetStep(1.0f);
    // Replaces the text given at construction, so the box opens at the top of its range.
    m_pPlayers->GetEdit()->SetCaption("4");
    AddChildAtBack(m_pPlayers, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // Lines up the right edges of the two labels, which needs both to be placed already. With the
    // players label at 10 and 120 wide, and the name label 80 wide, the name label moves to 50 and
    // both end at 130. The name edit was placed against the label's first position, so it is then
    // moved to the column of the players box.
    nameLabel->SetX(playersLabel->GetRect().left + playersLabel->GetWidth() - nameLabel->GetWidth());
    m_pServerName->SetX(m_pPlayers->GetRect().left);
    m_pServerName->SetWidth(kServerNameWidth);

    auto* passwordLabel = new CJStaticText(this, s_Password);
    AddChildAtBack(passwordLabel, 9, playersLabel, kDefaultDistance, kDefaultDistance, 0);
    m_pPassword = new CJTextEdit(this, "123456789012");
    m_pPassword->SetMaximumLength(kMaxPassword);
    AddChildAtBack(m_pPassword, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // The digits given at construction give way to the password in the settings before the window
    // is used.
    m_pPassword->SetCaption(m_Settings.m_Password.GetCString());
    AddChildAtBack(new CJStaticText(this, s_PasswordNote), 14, nullptr, kDefaultDistance, kDefaultDistance, 0);

    auto* typeLabel = new CJStaticText(this, s_NetworkType);
    AddChildAtBack(typeLabel, 9, passwordLabel, kDefaultDistance, kDefaultDistance, 0);
    m_pNetworkType = new CJDropDownList(this, &m_NetworkTypes, kListWidthUnits, nullptr);
    AddChildAtBack(m_pNetworkType, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pNetworkType->SelectId(m_Settings.m_bPublish ? 1 : 0, true);

    m_pStartButton = new CJButton(this, s_Start);
    m_pStartButton->SetClickHandler(new CJMemberClickHandler<CHostOptionsWindow>(*this, &CHostOptionsWindow::StartHosting));
    AddChildAtBack(m_pStartButton, 12, nullptr, kDefaultDistance, kButtonGap, 0);
    m_pCancelButton = new CJButton(this, s_Cancel);
    AddChildAtBack(m_pCancelButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    SetDefaultButton(m_pStartButton);
    SetCancelButton(m_pCancelButton);
}

CHostOptionsWindow::~CHostOptionsWindow() = default;

void CHostOptionsWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender == m_pCancelButton && code == 0) {
        RequestClose();
        return;
    }
    // Keeps the click from the base class as well; hosting here too would start the game twice.
    if (sender == m_pStartButton && code == 0) return;  // its click handler hosts
    CJReplacingWindow::NotifyParent(sender, code);
}

// The order counts: settings first, then the network session, then its device, then the game.
// Success returns at once; a missing session holder or a failed start both fall through to the
// message box, and the window stays open for another try.
void CHostOptionsWindow::StartHosting()
{
    m_Settings.m_StartMap = kHostStartMap;
    m_Settings.m_ServerName = m_pServerName->GetCaptionText();
    m_Settings.m_Password = m_pPassword->GetCaptionText();
    m_Settings.m_bPublish = m_pNetworkType->GetSelectedId() > 0;
    // The spin box keeps its value within 2 to 4; a typed text that is no number counts as 4.
    const double players = m_pPlayers->GetEdit()->GetCaptionAsFloat();
    // The range is tested before the cast, since converting a NaN or an out-of-range double to an
    // unsigned integer is undefined. Fractions are cut off: 3.7 gives 3, while 1.5 and 4.5 lie
    // outside the range and give the default.
    m_Settings.m_nMaxPlayers = std::isfinite(players) && players >= 2.0 && players <= 4.0
                                   ? static_cast<std::uint32_t>(players)
                                   : kHostDefaultMaxPlayers;
    // Saved before the attempt, so the name is kept even when the server cannot be created.
    SaveHostServerName(m_Settings);
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    if (game) {
        // An existing network session is reused; one is opened only when there is none, because
        // the next line uses it unchecked.
        if (!game->GetNetSession()) game->OpenNetSession();
        game->GetNetSession()->PrepareDevice(nullptr);
        if (game->StartNetworkGame(this, nullptr, nullptr, LoadLocalPlayerOptions(), m_Settings)) return;
    }
    ShowMessageBox(s_Error.GetCString(), s_CouldNotCreate.GetCString());
}
