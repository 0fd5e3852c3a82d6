/*
 * Lists the hosts that vlFeInternet's search finds, lets the player choose one and carries the
 * join through to the waiting room. It runs as a state machine in m_state: Update polls the
 * listing, the NAT negotiation and the join answer, while HandleEvent, BoxAnswered and
 * NetworkingPostQuit move it on from keys, boxes and refusals. Match indices can shift when the
 * listing changes, so a choice is also remembered by its server id and looked up again before a
 * later step uses it. A join ends in Joined, which asks the hub for the room, or in ShowError,
 * which resets the network manager.
 */
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"

#include <cstring>
#include <string>

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FeDestroyParts.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeSearchFilter.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Input.h"
#include "racing/zel/src/ui/Text.h"
#include "racing/zel/src/ui/Variable.h"

namespace {
constexpr int           kKeyboardRows = 6, kKeyboardColumns = 10, kPasswordBytes = 32;
constexpr std::uint32_t kDigitsAndLetters = 5;
constexpr std::uint32_t kRowChosen = 0x4001FC34;
constexpr std::uint32_t kLegendEvent = 0xC0000BEA;
constexpr int           kLeaveReasonCancelled = 3;
constexpr int           kNatLineFrames = 30;

// The signed step spreads the top bit: server 0x80000001 becomes 0xFFFFFFFF80000001. Both sides of
// a comparison must come through here, because the row keeps both halves and CurrentRowId joins
// them again.
std::int64_t MatchId(std::uint32_t server) { return static_cast<std::int32_t>(server); }

vlNetManagerDerived* Net() { return vlNetManagerDerived::GetInstance(); }

void ResetNet()
{
    if (vlNetManagerDerived* net = Net())
        net->Reset();
}

// Without a network manager the link counts as up, so no cable message appears.
bool LinkUp()
{
    const vlNetManagerDerived* net = Net();
    return !net || net->IsLinkUp();
}

// Joins the host at `address` under the stored user name.
void SendJoin(const sockaddr_in& address, const char* password)
{
    vlNetManagerDerived* net = Net();
    if (!net)
        return;
    // The public address and the NAT mode are set first, so they are in place when Join makes the
    // request.
    net->SetPublicAddress(vlFeInternet::GetPeerPublicAddress());
    net->SetNatMode(true);
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    net->Join(address, name, password);
}

// Whether the player may enter the listed match: its city is open and its car set has a car.
bool MatchUnlocked(int index)
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    if (!progress)
        return true;
    const vlUnlocking& unlocks = progress->GetUnlocking();
    const int          city = vlFeInternet::GetMatchCity(index);
    // A negative city skips this test, but the match still needs one car that is both in its set
    // and unlocked.
    if (city >= 0 && !unlocks.IsCityUnlocked(city, false))
        return false;
    const int cars = vlFeInternet::GetMatchCars(index);
    for (int v = 0; v < kCarCount; ++v)
        if (vlFeInternet::IsVehicleInCarSet(cars, v) && unlocks.IsVehicleUnlocked(v))
            return true;
    return false;
}

void SetTextKey(uiRef<uiDynamicText>& text, const char* name, const char* key)
{
    text = new uiDynamicText(name, 0, 0, 0, "", 64);
    text->SetTextFromTable(key);
    text->SetFontByName("navigator_largest");
}
}  // namespace

// The animations are given the addresses of the config members that RegisterTuneFields exposes, so
// those members must live as long as the animations.
vlFeHostSelectScreen::vlFeHostSelectScreen(const char* name, int priority)
    : vlUiGroup(name, priority), m_searchingAnim(&mSearchingAnimConfig), m_noGamesAnim(&mNoGamesAnimConfig)
{
}

vlFeHostSelectScreen::~vlFeHostSelectScreen() = default;

bool vlFeHostSelectScreen::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeHostSelectScreen") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeHostSelectScreen::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    const std::string name = GetName();
    parser.AddField(parVector4, (name + ".mSearchingColor").c_str(), mSearchingColor);
    parser.AddField(parVector4, (name + ".mNoGamesColor").c_str(), mNoGamesColor);
    mTextLook.AddFields(parser, name.c_str());
    mSearchingAnimConfig.AddFields(parser, (name + ".mSearchingAnimConfig").c_str());
    mNoGamesAnimConfig.AddFields(parser, (name + ".mNoGamesAnimConfig").c_str());
}

// Creates the parts and wires their events: the list's chosen row, the keyboard's accept and
// cancel and the answers of both boxes come to this screen, while the password input's keys go to
// the keyboard. The keyboard starts hidden and its input disabled, so typing reaches it after
// AskPasswordOrJoin turns both on.
void vlFeHostSelectScreen::BuildContents()
{
    vlUiGroup::BuildContents();
    m_heading = new vlFeHeading("Host_Select_Heading", "NetHostSelect_Heading", 10);
    m_hostList = new vlFeHostListMenu("HostList", 0);
    m_hostList->AddEventHandlerForElement(this, kRowChosen, &uiWidget::StandardHandler);
    m_passwordInput = new uiInput("HostSelectKeyboardInput");
    m_keyboard = new vlFeKeyboard("HostSelectKeyboard", -10);
    m_keyboard->Hide(true);
    m_keyboard->Build(kKeyboardRows, kKeyboardColumns, kPasswordBytes, "", kDigitsAndLetters);
    m_passwordInput->AddEventHandlerForElement(m_keyboard.Get(), uiEvent::kAllKeys, &uiWidget::StandardHandler);
    m_passwordInput->SetEnabled(false);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kCancelled, &uiWidget::StandardHandler);
    m_connectingBox = new vlFeMsgBox("HostSelectConnecting", -100);
    m_errorBox = new vlFeMsgBox("HostSelectError", -100);
    for (vlFeMsgBox* box : {m_connectingBox.Get(), m_errorBox.Get()})
        box->AddEventHandlerForElement(this, vlFeMsgBox::kAnswered, &uiWidget::StandardHandler);
    SetTextKey(m_searchingText, "SearchingText", "HOSTSELECT_Searching");
    SetTextKey(m_noGamesText, "NoGamesText", "HOSTSELECT_NoGames");
    m_passwordHeading = new vlFeHeading("HSInsertPassword", "HS_Insert_Password_Heading", 10);
}

void vlFeHostSelectScreen::UnbuildContents()
{
    vlFeDestroyParts(m_heading, m_hostList, m_passwordInput, m_keyboard, m_connectingBox, m_errorBox, m_searchingText,
                     m_noGamesText, m_passwordHeading);
    vlUiGroup::UnbuildContents();
}

void vlFeHostSelectScreen::OnEnter()
{
    m_noGamesAnim.Hide(true);
    m_textUp = kSearchingText;
    if (m_passwordHeading)
        m_passwordHeading->StartExitSlide(true);
    m_anyPassword = false;
    m_selectedMatch = -1;
    // Makes RefreshList fill the emptied list even when the listing's signature is the same as on
    // the last visit.
    m_listingShown = false;
    m_rowCount = 0;
    if (m_hostList) {
        m_hostList->SetInput(GetInput());
        m_hostList->ClearRows(false);
        m_hostList->SlideIn();
    }
    m_joinStartTime = datClock::GetElapsed();
    if (m_heading)
        m_heading->StartInitialSlide(false);
    // A refused join can put the error box up while the room is on screen. Coming back then keeps
    // the state, so BoxAnswered still knows what the answer is for, and keeps the input off behind
    // the box.
    if (m_state == kErrorBox) {
        SetInputActive(false);
        return;
    }
    m_searchingAnim.Hide(true);
    m_searchingAnim.ShowAfterDelay();
    StartSearch();
    m_state = kBrowsing;
}

// Ends the search and closes a connecting box that is still up. m_state is left alone, because
// OnEnter looks at it to tell whether an error is waiting to be answered.
void vlFeHostSelectScreen::OnLeave()
{
    m_searchingAnim.Hide(false);
    m_noGamesAnim.Hide(false);
    if (m_heading)
        m_heading->StartExitSlide(false);
    m_textUp = kNoText;
    if (m_hostList)
        m_hostList->SlideOut();
    vlFeInternet::StopSearch();
    if (m_connectingBoxShown)
        HideConnectingBox();
}

bool vlFeHostSelectScreen::IsTransitioning()
{
    return (m_heading && m_heading->IsSliding()) || (m_hostList && !m_hostList->IsIdle()) ||
           m_searchingAnim.IsAnimating() || m_noGamesAnim.IsAnimating();
}

bool vlFeHostSelectScreen::CanTakeInput() { return !IsTransitioning() && m_hostList && m_hostList->IsIdle(); }

void vlFeHostSelectScreen::StartSearch()
{
    if (!m_searchByHostName) {
        vlFeInternet::SearchByAttributes(vlFeReadSearchFilter(), true);
        return;
    }
    std::uint16_t name[64] = {};
    const auto*   variable = static_cast<const uiVariable*>(vlUiGroup::FindVariable("FilterHostNameVar"));
    const char*   text = variable ? variable->GetString() : nullptr;
    // Copies at most 63 bytes into the zeroed array, so the name is ended. The cast through an
    // unsigned byte keeps values above 127 from being sign-extended; a missing variable gives an
    // empty name.
    for (int i = 0; text && text[i] && i < 63; ++i)
        name[i] = static_cast<std::uint8_t>(text[i]);
    vlFeInternet::SearchByName(name);
}

// Shows a box with the first button selected and turns this screen's input off, so keys meant for
// the box do not also work the list. The connecting box alone is tracked by a flag, since it can
// be closed by the program as well as by the player.
void vlFeHostSelectScreen::ShowBox(vlFeMsgBox* box, const char* key, const char* first, std::uint32_t firstValue,
                                   const char* second, std::uint32_t secondValue)
{
    if (box) {
        box->ShowMessage(key, first, firstValue, second, secondValue);
        box->SelectButtonByValue(firstValue);
        box->OnEnter();
    }
    SetInputActive(false);
    if (box == m_connectingBox.Get())
        m_connectingBoxShown = true;
}

// The network manager is reset before the box opens, so a join still under way is dropped along
// with the message. The state passed in decides how BoxAnswered treats the answer.
void vlFeHostSelectScreen::ShowError(State state, const char* key)
{
    m_state = state;
    ResetNet();
    ShowBox(m_errorBox.Get(), key, "IO_OK", kOk);
}

// Turns the input back on even when no box was up. Callers that go on to ShowError must therefore
// call this first; the other way round, the list would take keys behind the error box.
void vlFeHostSelectScreen::HideConnectingBox()
{
    if (m_connectingBox && m_connectingBoxShown)
        m_connectingBox->OnLeave();
    m_connectingBoxShown = false;
    SetInputActive(true);
}

// Undoes what a box or a join attempt switched off. The flush drops pending keys, so the press
// that answered the box is not read again by the list, and the list gets back the input that
// JoinMatch or FinishNegotiation took away. It ends in kBrowsing, so a caller that wants another
// state sets it afterwards.
void vlFeHostSelectScreen::BackToList()
{
    SetInputActive(true);
    if (uiInput* input = GetInput())
        input->Flush();
    if (m_hostList)
        m_hostList->SetInput(GetInput());
    m_state = kBrowsing;
}

// Hands over to the waiting room. Joins without a password and joins after NAT negotiation come
// here as soon as the request is sent, so the local index may still be unset; a direct join with a
// password comes here once the host has given one.
void vlFeHostSelectScreen::Joined()
{
    vlFeInternet::SetHostResultReady();
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestScreen(eWaitingForPlayersToJoin);
    m_state = kJoined;
}

// Entries with a maximum of zero players are skipped, as they are in RefreshList, so an id
// resolves to a match that could have been listed.
int vlFeHostSelectScreen::FindMatch(std::int64_t id) const
{
    for (int i = 0; i < vlFeInternet::GetMatchCount(); ++i)
        if (vlFeInternet::GetMatchMaxPlayers(i) != 0 && MatchId(vlFeInternet::GetMatchServer(i)) == id)
            return i;
    return -1;
}

// Refreshes the index from the remembered id, since the listing may have changed since the player
// chose; false means that the match is gone.
bool vlFeHostSelectScreen::ResolveSelectedMatch()
{
    m_selectedMatch = FindMatch(m_selectedId);
    return m_selectedMatch >= 0;
}

bool vlFeHostSelectScreen::CurrentRowValid() const
{
    return m_hostList && m_hostList->GetCursorRow() >= 0 && m_hostList->IsCurrentItemSelectable();
}

// Joins the two halves that RefreshList stored into the same value MatchId gave; -1 stands for no
// usable row.
std::int64_t vlFeHostSelectScreen::CurrentRowId() const
{
    std::uint32_t id = 0, high = 0;
    if (!CurrentRowValid() || !m_hostList->GetRowIds(m_hostList->GetCursorRow(), &id, &high))
        return -1;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | id);
}

void vlFeHostSelectScreen::RefreshList()
{
    if (!m_hostList)
        return;
    // A failed search is handled before the rows are touched; the link state chooses between the
    // general message and the one for a pulled cable.
    if (vlFeInternet::GetSearchState() == vlFeInternetState::kSearchFailed) {
        m_searchingAnim.Hide(true);
        m_noGamesAnim.Hide(true);
        ShowError(kSearchFailedBox, LinkUp() ? "HS_SearchFailedMsgBox" : "MS_SearchFailedPulledCableMsgBox");
        return;
    }
    // The rows are made again only when the listing changed: each new set of rows cross-fades in.
    const std::size_t signature = vlFeInternet::ListingSignature();
    if (!m_listingShown || signature != m_listingSignature) {
        m_listingShown = true;
        m_listingSignature = signature;
        m_hostList->ClearRows(true);
        m_rowCount = 0;
        for (int i = 0; i < vlFeInternet::GetMatchCount(); ++i) {
            if (vlFeInternet::GetMatchMaxPlayers(i) == 0)
                continue;
            if (!vlFeInternet::HasMatchFilterSettings(i)) {
                coreWarningf("Hiding matchIndex %d because data isn't valid", i);
                continue;
            }
            const bool password = vlFeInternet::GetMatchHasPassword(i);
            // Stays set until the next OnEnter once a match with a password has been listed;
            // UpdatePerimeter shows the padlock legend by it.
            m_anyPassword = m_anyPassword || password;
            const std::int64_t id = MatchId(vlFeInternet::GetMatchServer(i));
            std::string        host;
            for (const std::uint16_t* c = vlFeInternet::GetMatchHostName(i); *c; ++c)
                host += static_cast<char>(*c);
            // The id travels as two 32-bit halves, and a row counts when the list accepts it, so
            // m_rowCount matches what the player sees.
            if (m_hostList->AddHostItem(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(id >> 32), password,
                                        host.c_str(), vlFeInternet::GetMatchCity(i), vlFeInternet::GetMatchType(i),
                                        vlFeInternet::GetMatchRace(i), vlFeInternet::GetMatchNumPlayers(i),
                                        vlFeInternet::GetMatchMaxPlayers(i), vlFeInternet::GetMatchPingIcon(i),
                                        vlFeInternet::GetMatchCars(i)) >= 0)
                ++m_rowCount;
        }
    }
    // m_textUp records which text is up, so the fades start on a change and not every frame. With
    // no rows, the no-games text waits for the search to complete; until then the searching text
    // stays.
    if (m_rowCount > 0) {
        if (m_textUp != kNoText) {
            m_searchingAnim.Hide(false);
            m_noGamesAnim.Hide(false);
        }
        m_textUp = kNoText;
    } else if (vlFeInternet::GetSearchState() == vlFeInternetState::kSearchComplete && m_textUp != kNoGamesText) {
        m_searchingAnim.Hide(true);
        m_noGamesAnim.Show(false);
        m_textUp = kNoGamesText;
    }
}

// Polled every frame while negotiating; it returns early until a result is there. On success it
// sends the join to the negotiated address and goes to the room without waiting for the host's
// answer.
void vlFeHostSelectScreen::FinishNegotiation()
{
    if (++m_natFrames % kNatLineFrames == 0)
        coreDisplayf("NAT Negotiation mode");
    bool        succeeded = false;
    sockaddr_in address{};
    if (!vlFeInternet::GetNatResult(&succeeded, &address))
        return;
    // The index is taken out first, so neither outcome leaves an old negotiation behind.
    const int match = m_natMatch;
    m_natMatch = -1;
    if (!succeeded) {
        coreErrorf("NAT Negotiation failed");
        HideConnectingBox();
        ShowError(kErrorBox, "HS_HostUnreachableMsgBox");
        return;
    }
    // The bounds are checked again because the listing may have shrunk during the negotiation. The
    // password is read from the keyboard here, as JoinMatch does not keep the one it was given.
    const bool password = match >= 0 && match < vlFeInternet::GetMatchCount() && vlFeInternet::GetMatchHasPassword(match);
    SendJoin(address, password && m_keyboard ? m_keyboard->GetText() : nullptr);
    if (m_hostList)
        m_hostList->SetInput(nullptr);
    m_joinStartTime = datClock::GetElapsed();
    Joined();
}

// Waits for the host to assign a local index, the sign that the join was accepted. This state
// lasts beyond one call for a direct join with a password; the others have moved on to kJoined
// already.
void vlFeHostSelectScreen::WaitForJoinAnswer()
{
    const vlNetManagerDerived* net = Net();
    if (net && net->GetMyIndex() >= 0) {
        if (m_connectingBoxShown)
            HideConnectingBox();
        if (m_selectedMatch >= 0)
            Joined();
        return;
    }
    const float waited = datClock::GetElapsed() - m_joinStartTime;
    // The connecting box goes before the error box comes, because hiding it turns the input on and
    // ShowError turns it off again.
    if (waited > kJoinTimeout) {
        HideConnectingBox();
        coreWarningf("Waiting for join request acknowledgement, timed out after 8 seconds!");
        ShowError(kErrorBox, "HS_ConnectionFailedMsgBox");
    } else if (waited > kConnectingBoxDelay && !m_connectingBoxShown) {
        // A quick answer shows no box at all. The button reads Cancel but carries kOk, which is
        // the value BoxAnswered expects for giving up.
        ShowBox(m_connectingBox.Get(), "HS_Connecting", "IO_Cancel", kOk);
    }
}

void vlFeHostSelectScreen::AskPasswordOrJoin()
{
    if (m_selectedMatch < 0)
        return;
    // Goes through the same state as a typed password: SelectMatch emptied the keyboard's text,
    // and JoinMatch treats an empty text as no password.
    if (!vlFeInternet::GetMatchHasPassword(m_selectedMatch)) {
        m_state = kJoinWithPassword;
        return;
    }
    // Remembers which match the password is for, so HandleEvent can tell whether that row is still
    // the one under the cursor when the text is accepted.
    m_passwordMatchId = MatchId(vlFeInternet::GetMatchServer(m_selectedMatch));
    m_state = kPassword;
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(true, true);
    if (m_passwordInput) {
        m_passwordInput->SetEnabled(true);
        m_passwordInput->Flush();
    }
    if (m_keyboard) {
        m_keyboard->Show(false);
        m_keyboard->ResetCursor();
    }
    if (m_passwordHeading)
        m_passwordHeading->StartInitialSlide(false);
    SetInputActive(false);
}

void vlFeHostSelectScreen::Update()
{
    if (IsEnabled()) {
        m_searchingAnim.Update();
        m_noGamesAnim.Update();
        mTextLook.Apply(m_searchingText.Get(), mSearchingColor, m_searchingAnim.GetLevel());
        mTextLook.Apply(m_noGamesText.Get(), mNoGamesColor, m_noGamesAnim.GetLevel());
        // These two states go on to use m_selectedMatch as an index, so it is looked up again
        // first. If the match is gone, ShowError changes the state and the switch below does
        // nothing this frame.
        if ((m_state == kJoinWithPassword || m_state == kCarFits) && !ResolveSelectedMatch())
            ShowError(kErrorBox, "HS_HostLeftMsgBox");
        switch (m_state) {
        case kBrowsing: RefreshList(); break;
        case kNegotiating: FinishNegotiation(); break;
        case kJoining: WaitForJoinAnswer(); break;
        case kJoined:
            if (const vlNetManagerDerived* net = Net(); net && net->GetMyIndex() >= 0 && m_connectingBoxShown)
                HideConnectingBox();
            break;
        // The state moves on before the box opens, so the question is asked once and not every
        // frame.
        case kBadCar:
            m_state = kBadCarBox;
            ShowBox(m_errorBox.Get(), "HS_BadCarMsgBox", "IO_OK", kOk, "IO_Cancel", kCancel);
            break;
        case kJoinWithPassword:
            if (m_selectedMatch >= 0)
                JoinMatch(m_selectedMatch, m_keyboard ? m_keyboard->GetText() : nullptr);
            break;
        // A chosen match passes through one state per frame: kCarFits here leads to
        // kJoinWithPassword, or to kPassword and then kJoinWithPassword, and the join itself
        // starts in the Update after that.
        case kCarFits: AskPasswordOrJoin(); break;
        default: break;
        }
        UpdatePerimeter();
    }
    vlUiGroup::Update();
}

// Checks a choice and picks the next state; joining is left to Update, except on a LAN. An index
// of -1, from a match that left the listing, is logged and the screen keeps browsing.
void vlFeHostSelectScreen::SelectMatch(int matchIndex)
{
    m_selectedMatch = -1;
    if (matchIndex < 0 || matchIndex >= vlFeInternet::GetMatchCount()) {
        coreErrorf("Selected race as it was disappearing - matchIndex=%d", matchIndex);
        return;
    }
    if (!LinkUp()) {
        coreErrorf("Cannot select game because cable disconnected?");
        return;
    }
    // On a LAN the join goes out at once, without the checks of filter settings, unlocks, car set
    // and password below.
    if (vlFeVar("NetworkTypeVar") == eNetworkTypeLAN) {
        JoinMatch(matchIndex, nullptr);
        return;
    }
    if (!vlFeInternet::HasMatchFilterSettings(matchIndex)) {
        coreErrorf("Cannot select game because we don't yet know its filter settings");
        return;
    }
    m_selectedMatch = matchIndex;
    m_selectedId = MatchId(vlFeInternet::GetMatchServer(matchIndex));
    if (m_searchByHostName && !MatchUnlocked(matchIndex)) {
        ShowError(kNotUnlockedBox, "HS_NotUnlockedMsgBox");
        return;
    }
    // Empties the text left from an earlier match, so an old password is not sent to this host.
    if (m_keyboard)
        m_keyboard->SetText("");
    if (vlFeInternet::IsVehicleInCarSet(vlFeInternet::GetMatchCars(matchIndex), vlFeVar("VehiclePlayer1Var"))) {
        m_state = kCarFits;
    } else {
        // Kept apart from m_selectedId so that the answer to the car question can look the match
        // up again.
        m_badCarMatchId = MatchId(vlFeInternet::GetMatchServer(matchIndex));
        m_state = kBadCar;
    }
}

// Starts a join in one of two ways. A match that needs NAT negotiation goes to kNegotiating, and
// FinishNegotiation sends the request later; otherwise the request goes straight to the match's
// address. Both take the input away from the list, so no second row can be chosen meanwhile.
void vlFeHostSelectScreen::JoinMatch(int matchIndex, const char* password)
{
    if (matchIndex < 0 || matchIndex >= vlFeInternet::GetMatchCount()) {
        coreErrorf("vlFeHostSelectScreen::JoinMatch - invalid selection");
        return;
    }
    if (vlFeInternet::IsLobbyInitialised() && vlFeInternet::MatchNeedsNatNegotiation(matchIndex)) {
        vlFeInternet::StartNatNegotiation(matchIndex);
        m_state = kNegotiating;
        if (m_hostList)
            m_hostList->SetInput(nullptr);
        m_joinStartTime = datClock::GetElapsed();
        m_natMatch = matchIndex;
        m_natFrames = 0;
        ShowBox(m_connectingBox.Get(), "HS_Connecting", "IO_Cancel", kOk);
        return;
    }
    sockaddr_in address{};
    if (vlFeInternet::GetMatchAttributeAddress(matchIndex, &address) != 0) {
        // Without an address no join request leaves, so the failure shows at once instead of
        // after the room's wait for an answer that cannot come.
        coreWarningf("GetMatchAttributeAddress failed");
        ShowError(kErrorBox, "HS_ConnectionFailedMsgBox");
        return;
    }
    const std::uint32_t ip = ntohl(address.sin_addr.s_addr);
    coreDisplayf("Attempting to join host at %d.%d.%d.%d:%d", static_cast<int>(ip >> 24), static_cast<int>((ip >> 16) & 0xFF),
                 static_cast<int>((ip >> 8) & 0xFF), static_cast<int>(ip & 0xFF), static_cast<int>(ntohs(address.sin_port)));
    SendJoin(address, password && *password ? password : nullptr);
    m_state = kJoining;
    if (m_hostList)
        m_hostList->SetInput(nullptr);
    m_joinStartTime = datClock::GetElapsed();
    m_connectingBoxShown = false;
    // Without a password the room is opened right away and the answer arrives there. With one, the
    // state stays kJoining, so a wrong password is reported here while the list is still on
    // screen.
    if (!password || !*password)
        Joined();
}

// Turns the reason for a refusal or a departure into a message; reasons without a case of their
// own show the general denial. The connecting box is hidden before ShowError, so the input ends up
// off behind the error box.
void vlFeHostSelectScreen::NetworkingPostQuit(int, int reason)
{
    const char* key = "HS_ConnectionDeniedMsgBox";
    switch (reason) {
    case netReasonWrongPassword: key = "HS_BadPasswordMsgBox"; break;
    case netReasonSealed: key = "HS_SessionSealedMsgBox"; break;
    case netReasonFull: key = "HS_SessionFullMsgBox"; break;
    case netReasonEjected: key = "HS_EjectedMsgBox"; break;
    case netReasonNotHost: key = "HS_NotHostingMsgBox"; break;
    default: break;
    }
    if (m_connectingBoxShown)
        HideConnectingBox();
    ShowError(reason == netReasonWrongPassword ? kBadPasswordBox : kErrorBox, key);
}

// Reverses what AskPasswordOrJoin set up for typing. The text stays in the keyboard, because the
// join reads it afterwards, and the flush keeps keys pressed while typing from reaching the list.
void vlFeHostSelectScreen::ClosePasswordEntry()
{
    if (m_passwordInput)
        m_passwordInput->SetEnabled(false);
    if (m_keyboard)
        m_keyboard->Hide(false);
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(false, true);
    if (m_passwordHeading)
        m_passwordHeading->StartExitSlide(false);
    if (uiInput* input = GetInput())
        input->Flush();
    SetInputActive(true);
}

void vlFeHostSelectScreen::Accept()
{
    if (!CanTakeInput() || !CurrentRowValid())
        return;
    const std::int64_t id = CurrentRowId();
    // The row holds an id, not an index, so a listing that changed since the row was made cannot
    // lead to another host; a match that is gone gives -1, which SelectMatch turns down.
    const int          match = FindMatch(id);
    coreDisplayf("User selected listIndex %d, matchIndex %d, id is 0x%08X %08X", m_hostList->GetCursorRow(), match,
                 static_cast<unsigned>(static_cast<std::uint64_t>(id) >> 32), static_cast<unsigned>(id));
    SelectMatch(match);
}

void vlFeHostSelectScreen::BoxAnswered(const uiWidget* box, std::uint32_t button)
{
    vlFeHUB* hub = vlFeHUB::Get();
    switch (m_state) {
    case kNegotiating:
    case kJoining:
        // kOk here is the Cancel button of the connecting box; answers from another box are
        // ignored.
        if (box != m_connectingBox.Get() || button != kOk)
            return;
        // Has to come before BackToList, which overwrites the state tested here.
        if (m_state == kNegotiating)
            vlFeInternet::CancelNat();
        m_natMatch = -1;
        BackToList();
        m_connectingBoxShown = false;
        if (vlNetManagerDerived* net = Net())
            net->Quit(kLeaveReasonCancelled);
        return;
    case kBadPasswordBox:
    case kNotUnlockedBox:
    case kErrorBox:
        // A late answer from the connecting box must not dismiss the error that replaced it.
        if (box != m_connectingBox.Get())
            BackToList();
        return;
    case kBadCarBox: {
        // The listing may have changed while the question was up, so the match is looked up by its
        // id; if it is gone, the error box takes over.
        const int match = m_selectedMatch >= 0 ? FindMatch(m_badCarMatchId) : -1;
        m_badCarMatchId = -1;
        if (match < 0) {
            ShowError(kErrorBox, "HS_ConnectionFailedMsgBox");
            return;
        }
        m_selectedMatch = match;
        m_selectedId = MatchId(vlFeInternet::GetMatchServer(match));
        if (button == kOk) {
            SetInputActive(true);
            m_state = kCarFits;
            // OK means that the player accepts a car from the match's set. The next Update then
            // goes on from kCarFits to the password or the join.
            vlFeInternet::SelectBestCarForSet(vlFeInternet::GetMatchCars(match));
        } else {
            BackToList();
        }
        return;
    }
    case kSearchFailedBox:
        BackToList();
        // Set after BackToList, which would otherwise leave the screen in kBrowsing while the hub
        // goes back.
        m_state = kLeaving;
        if (hub)
            hub->RequestBack();
        return;
    default: return;
    }
}

void vlFeHostSelectScreen::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    vlFeHUB* hub = vlFeHUB::Get();
    // Box answers are taken before the switch because they can arrive in several states; a payload
    // of another type is dropped.
    if (id == vlFeMsgBox::kAnswered) {
        if (const auto* answer = dynamic_cast<const vlFeMsgBoxResult*>(payload))
            BoxAnswered(sender, answer->value);
        return;
    }
    switch (m_state) {
    case kBrowsing:
        if (id == uiEvent::kKeyBack && CanTakeInput() && hub) {
            m_state = kLeaving;
            hub->RequestBack();
        } else if (id == uiEvent::kKeyAccept) {
            Accept();
        } else if (id == kRowChosen && sender == m_hostList.Get()) {
            Accept();
        }
        break;
    case kPassword:
        if (sender != m_keyboard.Get())
            break;
        // Accepting an empty text does nothing, so the keyboard stays open until something is
        // typed or the entry is cancelled.
        if (id == vlUiKeyboard::kTextAccepted && m_keyboard->GetText()[0]) {
            ClosePasswordEntry();
            // The password belongs to the match it was asked for, so that match must still be
            // listed and under the cursor; otherwise the player is told that the host left. When
            // both hold, the next Update resolves the id and joins.
            if (CurrentRowId() == m_passwordMatchId && FindMatch(m_passwordMatchId) >= 0) {
                m_selectedId = m_passwordMatchId;
                m_state = kJoinWithPassword;
            } else {
                m_passwordMatchId = -1;
                ShowError(kErrorBox, "HS_HostLeftMsgBox");
            }
        } else if (id == vlUiKeyboard::kCancelled) {
            ClosePasswordEntry();
            m_state = kBrowsing;
        }
        break;
    case kNegotiating:
        if (id == uiEvent::kKeyBack && CanTakeInput() && hub) {
            m_state = kLeaving;
            // Going back during a negotiation cancels it and clears its index, so no result is
            // picked up after the screen has been left.
            vlFeInternet::CancelNat();
            m_natMatch = -1;
            hub->RequestBack();
        }
        break;
    case kJoining:
        if (id == uiEvent::kKeyBack && CanTakeInput() && hub) {
            m_state = kLeaving;
            hub->RequestBack();
        }
        break;
    default: break;
    }
}

// Sets the hub's shared button bar each frame. It leaves the bar alone unless this screen is
// current, no transition runs and its input is on, so buttons set by another screen or a box are
// not overwritten.
void vlFeHostSelectScreen::UpdatePerimeter()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    vlUiPerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr;
    if (!perimeter || hub->GetCurrentScreen() != eHostSelect || hub->IsTransitionRunning() || m_state == kSearchFailedBox ||
        !GetInput() || !GetInput()->IsEnabled())
        return;
    const bool still = !IsTransitioning();
    const bool row = still && CurrentRowValid();
    // Without a usable row the button gets an empty label and no receiver, so pressing it sends no
    // event here.
    perimeter->SetButton(0, row ? "BT_ok_to_join_game" : "", true, row ? this : nullptr, row ? uiEvent::kKeyAccept : 0,
                         &uiWidget::StandardHandler);
    perimeter->SetButton(1, still ? "BT_back_to_previous_screen" : "", true, still ? this : nullptr,
                         still ? uiEvent::kKeyBack : 0, &uiWidget::StandardHandler);
    // With the link down, the ping legend gives way to the notice about the cable.
    perimeter->SetButton(2, row ? (LinkUp() ? "BT_ping_time_legend" : "net_cable_disconnected") : "", true, nullptr, 0,
                         &uiWidget::StandardHandler);
    perimeter->SetButton(5, row && m_anyPassword ? "BT_padlock_legend" : "", true, nullptr, 0, &uiWidget::StandardHandler);
    perimeter->SetButton(6, "", true, this, kLegendEvent, &uiWidget::StandardHandler);
}
