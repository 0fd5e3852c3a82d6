#pragma once
// vlFeSavegameSelect ("SavegameSelect", the hub's eSavegameSelect): the screen between the title
// and the main menu on which the player loads a save game, creates one under a name typed on the
// on-screen keyboard (at most 8 letters and digits), or goes on without saving. All storage work
// runs through the memory-card popup, whose listener this screen is while it is shown; the
// screen's state machine starts the next operation once the popup is idle. A name that exists
// already reopens the keyboard with that name instead of overwriting the save. A save that cannot
// be loaded is refused with the load error; once that is answered, play goes on unsaved with the
// new-game data.
//
// Contract: main thread only; created once by the hub, which calls OnEnterSavegameSelect and
// OnLeaveSavegameSelect around it.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/zel/src/ui/Ref.h"

class uiImage;
class uiInput;
class vlFeHeading;
class vlFeKeyboard;
class vlFeSavegameSelectListMenu;

enum SaveSelectState : std::int32_t {
    eSaveSelListing = 0,
    eSaveSelReady = 1,
    eSaveSelLoadChosen = 2,
    eSaveSelCreateChosen = 3,
    eSaveSelRelist = 4,
    eSaveSelNameEntry = 5,
    eSaveSelEntered = 6,
    eSaveSelLoading = 7,
    eSaveSelCreating = 8,
    eSaveSelUnsaved = 9,
    eSaveSelBack = 10,
    eSaveSelLeaving = 11,
};

class vlFeSavegameSelect : public vlUiGroup {
public:
    enum FadeMode { kFadeNone, kFadeListOnly, kFadeListAndImages, kFadeOut };
    static constexpr int kNameLength = 8;

    vlFeSavegameSelect(const char* name, int priority);
    ~vlFeSavegameSelect() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeSavegameSelect"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        SetInputActive(bool on) override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override;

    void OnEnterSavegameSelect(bool fromTitle);
    void OnLeaveSavegameSelect(bool notToTitle);
    // The memory-card popup's listener.
    void OnMemcardResult(std::int32_t result);

    std::int32_t GetState() const { return m_state; }
    int          GetFadeMode() const { return m_fadeMode; }
    bool         IsListShown() const { return m_listShown; }
    float        GetImageAlpha() const { return m_imageColor[3]; }
    vlFeKeyboard* GetKeyboard() const { return m_keyboard.Get(); }
    vlFeSavegameSelectListMenu* GetList() const { return m_list.Get(); }

    float FadeInAnimLength = 1.0f;
    float FadeInAnimDelay = 1.0f;
    float FadeOutAnimLength = 1.0f;
    float ListShowDelay = 0.8f;

private:
    void RunState();
    void UpdateFade();
    void SetPerimeterButtons();
    void Accept();
    void OpenKeyboard(const char* text);
    void CloseKeyboard();
    void ListAgain();
    void ContinueUnsaved();

    uiRef<vlFeSavegameSelectListMenu> m_list;
    uiRef<vlFeKeyboard>               m_keyboard;
    uiRef<uiInput>                    m_keyboardInput;
    uiRef<uiImage>                    m_left;
    uiRef<uiImage>                    m_right;
    uiRef<vlFeHeading>                m_heading;
    std::int32_t                      m_state = eSaveSelListing;
    std::int32_t                      m_fadeMode = kFadeNone;
    float                             m_fadeEnd = 0.0f;
    bool                              m_listShown = false;
    std::int32_t                      m_chosen = -10;
    float                             m_imageColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
