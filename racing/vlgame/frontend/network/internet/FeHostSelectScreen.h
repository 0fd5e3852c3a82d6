#pragma once
// vlFeHostSelectScreen ("HostSelect", the hub's eHostSelect): lists the internet matches that fit
// the player's search (by attributes, or by host name from the main menu's filter) and joins the
// one chosen: after checking its unlocks and car set (offering the best car of the set), asking
// for its password when it has one, then directly or through NAT negotiation. Once the join is
// under way it hands over to the wait-for-players screen. Every failure shows the error box;
// answering it returns to the list, except after a failed search, which leaves the screen.
//
// Contract: main thread only; created once by the hub. Listed matches are named by the kit's
// server handle (a 64-bit id, sign-extended), never by position across frames, so a match that
// left the list between a choice and its answer is found missing instead of another taken.

#include <cstddef>
#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/vlgame/frontend/network/internet/FeTextLook.h"
#include "racing/vlgame/frontend/widgets/ShowHideAnim.h"
#include "racing/zel/src/ui/Ref.h"

class uiDynamicText;
class uiInput;
class vlFeHeading;
class vlFeHostListMenu;
class vlFeKeyboard;
class vlFeMsgBox;

class vlFeHostSelectScreen : public vlUiGroup {
public:
    enum State : std::int32_t {
        kBrowsing = 0, kPassword = 1, kNegotiating = 2, kJoining = 3, kBadPasswordBox = 4, kNotUnlockedBox = 6,
        kJoined = 7, kLeaving = 8, kBadCar = 9, kJoinWithPassword = 10, kCarFits = 11, kBadCarBox = 12,
        kSearchFailedBox = 13, kErrorBox = 14,
    };
    enum TextUp { kNoText, kSearchingText, kNoGamesText };
    static constexpr std::uint32_t kOk = 1, kCancel = 2;
    static constexpr float         kConnectingBoxDelay = 0.5f, kJoinTimeout = 8.0f;

    vlFeHostSelectScreen(const char* name, int priority);
    ~vlFeHostSelectScreen() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeHostSelectScreen"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override;

    void JoinMatch(int matchIndex, const char* password);
    void SelectMatch(int matchIndex);
    // The peer layer's quit while this screen is current.
    void NetworkingPostQuit(int peerIndex, int reason);
    // Set by the main menu's filter: search by the typed host name instead of the filters.
    void SetSearchByHostName(bool on) { m_searchByHostName = on; }

    State             GetState() const { return m_state; }
    TextUp            GetTextUp() const { return m_textUp; }
    vlFeHostListMenu* GetHostList() const { return m_hostList.Get(); }
    vlFeMsgBox*       GetErrorBox() const { return m_errorBox.Get(); }
    vlFeMsgBox*       GetConnectingBox() const { return m_connectingBox.Get(); }
    vlFeKeyboard*     GetPasswordKeyboard() const { return m_keyboard.Get(); }
    bool              IsConnectingBoxShown() const { return m_connectingBoxShown; }

    float                  mSearchingColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                  mNoGamesColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    vlFeTextLook           mTextLook;
    vlFeShowHideAnimParams mSearchingAnimConfig, mNoGamesAnimConfig;

private:
    void StartSearch();
    void RefreshList();
    void ShowBox(vlFeMsgBox* box, const char* key, const char* first, std::uint32_t firstValue,
                 const char* second = nullptr, std::uint32_t secondValue = 0);
    void ShowError(State state, const char* key);
    void HideConnectingBox();
    void BackToList();
    void ClosePasswordEntry();
    void Joined();
    void FinishNegotiation();
    void WaitForJoinAnswer();
    void AskPasswordOrJoin();
    void Accept();
    void BoxAnswered(const uiWidget* box, std::uint32_t button);
    void UpdatePerimeter();
    // The listed match (with players allowed) whose id is `id`, or -1.
    int           FindMatch(std::int64_t id) const;
    std::int64_t  CurrentRowId() const;   // -1 without a valid row
    bool          CurrentRowValid() const;
    // Finds the selected match's index again by its id; false when it left the list.
    bool          ResolveSelectedMatch();

    uiRef<vlFeHeading>      m_heading, m_passwordHeading;
    uiRef<vlFeHostListMenu> m_hostList;
    uiRef<uiInput>          m_passwordInput;
    uiRef<vlFeKeyboard>     m_keyboard;
    uiRef<vlFeMsgBox>       m_connectingBox, m_errorBox;
    uiRef<uiDynamicText>    m_searchingText, m_noGamesText;
    vlFeShowHideAnim        m_searchingAnim, m_noGamesAnim;
    State                   m_state = kBrowsing;
    TextUp                  m_textUp = kNoText;
    bool                    m_searchByHostName = false;
    float                   m_joinStartTime = 0.0f;
    bool                    m_connectingBoxShown = false;
    bool                    m_anyPassword = false;
    int                     m_natMatch = -1;
    std::int64_t            m_badCarMatchId = -1, m_passwordMatchId = -1;
    int                     m_selectedMatch = -1;   // its index this frame
    std::int64_t            m_selectedId = -1;
    int                     m_natFrames = 0;
    bool                    m_listingShown = false;
    std::size_t             m_listingSignature = 0;
    int                     m_rowCount = 0;
};
