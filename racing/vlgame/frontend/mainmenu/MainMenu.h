#pragma once
// vlFeMainMenu ("MainMenu", hub screen eMainMenu): the one form of rows from which the player
// picks career, arcade, networking, race editor or options and everything that follows, down
// to the car on its turntable with its statistics. The first row is always shown; each further
// row is the successor of the highlighted item above it. Accept acts on the whole form: it
// starts the game, opens the race options or another screen. The screen keeps the rows' locks
// in step with the unlocks, the network and the stored settings (SyncWithSettings), recolours
// the front end for each main selection, keeps the perimeter's button texts current and plays
// the test siren after an audio-driver change.
//
// Contract: main thread only. Built once by the hub; the rows live with its children. City data
// that the form cannot show (a battle race of another kind, an unexpected main selection) is
// left out with a report. The memory-card popup's save and busy test are reached through two
// hooks that its owner sets; without them no save is asked for and settings go straight to the
// options file.

#include <cstdint>
#include <memory>

#include "racing/uikit/Group.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/frontend/hub/FrontEndScreens.h"

class sndControl;
class vlFeBigIcons;
class vlFeCarStats;
class vlFeCentralMenu;
class vlFeController;
class vlFeHeading;
class vlFeIconMenu;
class vlFeKeyboard;
class vlFeMsgBox;
class vlFeVehicle3d;
class vlSirenSound;
class vlUiNavigator;

class vlFeMainMenu : public vlUiGroup, public vlFeSyncHooks, public vlFeVehicleLockHooks {
public:
    using Group = vlUiFlowControl::SelectionGroup;
    static constexpr int kCities = 12;
    static constexpr int kMenuCities = 3;
    static constexpr int kRaceEditorSlots = 45;
    static constexpr int kVolumeLevels = 10;
    enum Pending { kPendingNone, kPendingHostName, kPendingCredits = 3, kPendingLanguage, kPendingController,
                   kPendingCheats, kPendingMissingController };
    // The rows' image sets (flow group ids). The four car rows share set 2, under which the
    // turntable view holds each car once; the car stats follow the career's car row by it.
    enum ImageSet : std::uint32_t {
        kSetFirst = 1, kSetVehicles = 2, kSetSinglePlayerCount = 6, kSetRaceSettings, kSetCity, kSetNetworkPlayers, kSetLanRole, kSetFilter, kSetLoggedOut,
        kSetLoggedIn, kSetNetworkType, kSetOptions, kSetInputDevice, kSetRaceEditorSlots,
        kSetGame = 20,          // eight game rows
        kSetAudio = 30,         // four volume rows and the driver row
        kSetVideo = 40,         // resolution and the four effect rows
        kSetRaceType = 100,     // + city; the battle-mode row shares its images
        kSetArcadeRaces = 120,  // + city
        kSetBattleMode = 140,   // + city
        kSetFlagRaces = 160,    // + city
        kSetDetonationRaces = 180,
        kSetHookmen = 200,
        kSetHookmanRaces = 300,  // + city * 16 + hookman
    };

    vlFeMainMenu(const char* name, int priority);
    ~vlFeMainMenu() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    const char* GetClassName() const override { return "vlFeMainMenu"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override;
    bool        CanTakeInputOutsideTextEntry() override;

    // Locks and synchronisation.
    void SyncWithSettings() override;
    void RefreshVehicleLocks() override;
    void RefreshRaceLocks();
    void RefreshNetworkAvailability();
    void SelectInternetJoin();
    void SelectInternetLogin();
    void RefreshRaceEditorSlotNames();
    void ApplyMainSelectionCheats(int mainSelection);

    void StartColorTransition(int mainSelection, bool animated);
    void UpdateDescriptionTexts();
    void StoreVehicleColor(int player);
    // The display mode m of the renderer becomes the screen's, stored in the options.
    void SwitchResolution(int mode);

    // The city's cruise race, or -1.
    int  GetCruiseRace(int city) const { return city >= 0 && city < kCities ? m_cruiseRace[city] : -1; }
    int  GetPendingState() const { return m_pending; }
    bool IsTestSirenStarted() const { return m_sirenStart; }
    float GetTestSirenPhase() const { return m_sirenPhase; }
    const vlSirenSound* GetTestSiren() const { return m_siren.get(); }
    // The audio driver's test: the siren circles outwards from 5 units in front of the listener,
    // half a turn a second, and stops after about 9.5 s.
    void StartTestSiren()
    {
        m_sirenStart = true;
        m_sirenPhase = 0.0f;
    }
    vlUiFlowControl* GetFlow() const;
    vlFeVehicle3d*   GetVehicleView() const;
    vlFeCarStats*    GetCarStats() const;

    // The form's rows, for the screen and its tests.
    struct Rows;
    Rows* GetRows() const { return m_rows.get(); }

private:
    // Building the form.
    void  CreateMenus(vlUiFlowControl* flow);
    void  CreateVehicleGroups(int order);
    void  CreateCitySelectGroup(int order);
    void  CreateArcadeGroups();
    void  CreateArcadeRaceGroups(int city);
    void  CreateBattleModeGroups(int city);
    void  CreateCareerGroups(int city);
    void  CreateNetworkGroups();
    void  CreateOptionsGroups();
    Group* NewGroup(int order, std::uint32_t imageSet, const char* variable, const char* helpKey = nullptr,
                    bool fastArrows = false);
    void  AddImage(std::uint32_t imageSet, int key, const char* texture);

    // Actions.
    void  Accept(bool fromPerimeter);
    void  Back(bool fromPerimeter);
    void  ChangeColor();
    void  ShowHelp();
    // The pad labels show while the input-device row is current.
    void  ShowPadLabels();
    void  AcceptOptions(int item);
    bool  ControllersMissing(int mainSelection);
    bool  PrepareRaceOptions();
    void  KeyboardFinished(bool accepted);
    void  SaveSettings();
    bool  IsHighlightLocked() const;

    // Successors and notifications (the flow's callbacks).
    static Group* RaceTypeSuccessor(void* self, Group* group, int entry);
    static Group* CitySelectSuccessorCallback(void* self, Group* group, int entry);
    static Group* RaceEditorRacesSuccessorCallback(void* self, Group* group, int entry);
    static Group* RaceSuccessor(void* self, Group* group, int entry);
    static Group* RaceSettingsSuccessor(void* self, Group* group, int entry);
    static Group* NetworkTypeSuccessor(void* self, Group* group, int entry);
    static void   FirstRowFocus(void* self, Group* group, bool focused, Group* other);
    static void   FirstRowChanged(void* self, Group* group, int newIndex, int oldIndex);
    static void   FirstRowChanging(void* self, Group* group, int newIndex, int oldIndex);
    static void   CityChanging(void* self, Group* group, int newIndex, int oldIndex);
    static void   VideoEffectChanged(void* self, Group* group, int newIndex, int oldIndex);
    static void   ResolutionFocus(void* self, Group* group, bool focused, Group* other);
    static void   GameRowChanged(void* self, Group* group, int newIndex, int oldIndex);
    static void   TransmissionChanged(void* self, Group* group, int newIndex, int oldIndex);
    static void   InputDeviceChanged(void* self, Group* group, int newIndex, int oldIndex);
    static void   VolumeChanged(void* self, Group* group, int newIndex, int oldIndex);
    static void   AudioDriverChanged(void* self, Group* group, int newIndex, int oldIndex);
    static void   AudioRowFocus(void* self, Group* group, bool focused, Group* other);

    void UpdateTestSiren();

    std::unique_ptr<Rows> m_rows;
    sndControl*           m_ownVehiclePreview = nullptr;   // owned, like the three below
    sndControl*           m_effectsPreview = nullptr;
    sndControl*           m_voicePreview = nullptr;
    sndControl*           m_colorChange = nullptr;
    std::unique_ptr<vlSirenSound> m_siren;   // the audio driver's test sound, circling the listener
    bool                  m_sirenStart = false;
    bool                  m_sirenPlaying = false;
    float                 m_sirenPhase = 0.0f;
    int                   m_pending = kPendingNone;
    std::int32_t          m_cruiseRace[kCities];
    std::int32_t          m_lastMainSelection = 0;
    bool                  m_refreshPerimeter = false;
    std::int32_t          m_colors[2][32] = {};
};
