#pragma once
// vlFeQuickMatchScreen ("QuickMatch", the hub's eQuickMatch): searches the internet matches that
// fit the player's network filters (password matches too) and shows one at a time as a table
// of details; up and down page through them (wrapping), accept leads to the host select screen
// (which joins it after its own search), back leaves. A search that ends with nothing listed
// asks whether to host a match instead: yes sets up hosting with the searched filters, no sets
// the internet role back to quick match; both leave.
//
// Contract: main thread only; created once by the hub. Listed values are shown only where they
// name a known city, race type, hookman race, team, time, weather, power-up mode or car set.

#include <cstddef>
#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/zel/src/ui/Ref.h"

class vlFeHeading;
class vlFeMsgBox;

// The details table: label and value columns, one row a detail.
class vlFeQuickMatchList : public vlFeListMenu {
public:
    static constexpr int kRows = 12;

    vlFeQuickMatchList(const char* name, int priority);
    const char* GetClassName() const override { return "vlFeQuickMatchList"; }
    bool        IsA(const char* name) const override;
    void        AddDetail(const char* labelKey, const std::u16string& value);
};

class vlFeQuickMatchScreen : public vlUiGroup {
public:
    enum State { kSearching, kShowing, kNoHosts, kLeaving };

    vlFeQuickMatchScreen(const char* name, int priority);
    ~vlFeQuickMatchScreen() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    const char* GetClassName() const override { return "vlFeQuickMatchScreen"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override;

    // Fills the details with the listed match at `index`.
    void ShowMatch(int index);

    State               GetState() const { return m_state; }
    int                 GetCurrentMatch() const { return m_currentMatch; }
    vlFeQuickMatchList* GetList() const { return m_list.Get(); }
    vlFeMsgBox*         GetHostBox() const { return m_hostBox.Get(); }

private:
    void StartSearch();
    void UpdatePerimeter();
    void HostBoxAnswered(std::uint32_t button);

    uiRef<vlFeHeading>        m_heading;
    uiRef<vlFeQuickMatchList> m_list;
    uiRef<vlFeMsgBox>         m_hostBox;
    int                       m_currentMatch = 0;
    bool                      m_shown = false;
    int                       m_detailsMatch = -1;   // the match the details show, -1 none
    std::size_t               m_detailsSignature = 0;
    State                     m_state = kSearching;
};
