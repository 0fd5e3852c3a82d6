#pragma once
// vlUiNavigator: turns the player's directional input, and the mouse commands of the linked
// central and icon menus, into moves of a vlUiFlowControl, and tells up to four linked views
// about every move (a central menu, an icon menu and two icon views) so that they can animate.
// It holds input back while any linked view animates, passes over disabled items by moving on
// in the last direction, and spreads a multi-step sideways move over consecutive frames.
//
// Contract: main thread only. Links are counted references; any may be null. A level whose items
// are all disabled is passed over for one round at most; then input is taken again. A sideways
// step the flow refuses drops the steps still pending.

#include <cstdint>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/ui/Widget.h"

class uiInput;
class vlUiCentralMenu;
class vlUiIconBase;
class vlUiIconMenu;

class vlUiNavigator : public uiWidget {
public:
    static constexpr int kPriority = 10000;

    vlUiNavigator(const char* name, vlUiFlowControl* flow, vlUiCentralMenu* centralMenu, vlUiIconMenu* iconMenu,
                  vlUiIconBase* iconView, uiMaster* parent = nullptr);
    ~vlUiNavigator() override;

    void Update() override;
    const char* GetClassName() const override { return "vlUiNavigator"; }
    bool        IsA(const char* name) const override;
    virtual bool CanNavigate(bool force);

    void SetCentralMenu(vlUiCentralMenu* menu);
    void SetIconMenu(vlUiIconMenu* menu);
    void SetIconView(vlUiIconBase* view);
    void SetSecondIconView(vlUiIconBase* view);
    void SetFlowControl(vlUiFlowControl* flow);
    void SetInput(uiInput* input);
    void Navigate(int direction, int count);

    int  GetPendingSteps() const { return m_pendingSteps; }
    int  GetLastDirection() const { return m_lastDirection; }
    bool IsAutoSkipping() const { return m_autoSkipping; }

private:
    void PollInput();

    uiRef<vlUiCentralMenu> m_centralMenu;
    uiRef<vlUiIconMenu>    m_iconMenu;
    uiRef<vlUiIconBase>    m_iconView;
    uiRef<vlUiIconBase>    m_secondIconView;
    uiRef<vlUiFlowControl> m_flow;
    uiRef<uiInput>         m_input;
    std::int32_t           m_lastDirection = 2;
    bool                   m_autoSkipping = false;
    std::int32_t           m_pendingSteps = 0;
    std::int32_t           m_skipped = 0;   // steps of the running auto-skip
};
