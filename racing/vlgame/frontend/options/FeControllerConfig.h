#pragma once
// vlFeControllerConfig ("ControllerConfigScreen", the hub's eControllerConfig): the list of the
// game's controls with their keyboard binding and their binding on the chosen mouse or
// controller. Accept waits for the next key, button, axis, hat or mouse input and binds it to the
// highlighted control, clearing the same input from every control it clashes with; R resets
// both tables to the device's defaults after a confirmation; C clears the highlighted control's
// alternate binding; back saves the chosen device's ".map" file, after a confirmation when an
// important control has no binding.
//
// Bad input: an input the binding-name table lacks is refused with an error line and binds
// nothing. Main thread only; created once by the hub.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/zel/src/ui/Ref.h"

class gfxTexture;
class vlFeHeading;
class vlFeHeadedListMenu;
class vlFeMsgBox;

class vlFeControllerConfig : public vlUiGroup {
public:
    enum State : std::int32_t { kRebuild = 0, kBrowsing = 1, kWaiting = 2, kArming = 3, kConfirmReset = 4,
                                kConfirmUnmapped = 5 };
    static constexpr int kRows = 36;
    static constexpr int kAxes = 8;

    vlFeControllerConfig(const char* name, int priority);
    ~vlFeControllerConfig() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    const char* GetClassName() const override { return "vlFeControllerConfig"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override;

    // The control of each list row, in list order.
    static const std::int32_t kControlOfRow[kRows];
    // Whether two controls may not share one input of a table.
    static bool ControlsClash(int a, int b);
    // Controls read from an axis, which take no keyboard key.
    static bool IsAnalogControl(int control);
    // A control the player is warned about when it has no binding.
    static bool IsImportantControl(int control);
    // The hat direction (0 up, 1 right, 2 down, 3 left) of a position in hundredths of a degree;
    // -1 for centred or diagonal.
    static int HatDirection(std::uint32_t position);
    // Binds (kind, code) to the control in its table, clearing clashing controls; false when the
    // input binds nothing (Escape, a key for an analogue control, an unknown pair).
    static bool AssignInput(int control, std::int32_t kind, std::int32_t code);

    // Ends the capture and binds the input to the control under the cursor.
    void         AssignMapping(std::int32_t kind, std::int32_t code);
    // The first new input of the chosen device; false when there is none.
    bool         CaptureInput(std::int32_t* kind, std::int32_t* code);
    State        GetState() const { return m_state; }
    bool         HasUnmappedImportantControl() const { return m_unmapped; }
    int          SelectedControl() const;
    vlFeHeadedListMenu* GetList() const { return m_list.Get(); }
    vlFeMsgBox*  GetBox() const { return m_box.Get(); }

    float InputDelay = 0.7f;

private:
    void RebuildRows();
    void CaptureBaseline();
    void UpdateDescriptionTexts();
    void AskFirst(const char* textKey, State state);
    void SaveAndLeave();
    void Answered(std::uint32_t answer);

    uiRef<vlFeHeading>        m_heading;
    uiRef<vlFeHeadedListMenu> m_list;
    uiRef<vlFeMsgBox>         m_box;
    gfxTexture*               m_warning = nullptr;   // one reference
    State                     m_state = kRebuild;
    float                     m_baseline[kAxes] = {};
    bool                      m_buttonWasDown[32] = {};
    float                     m_inputEnableTime = 0.0f;
    bool                      m_unmapped = false;
};
