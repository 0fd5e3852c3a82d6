#pragma once
// vlUiIconMenu: the items of the current level of a vlUiFlowControl as a horizontal carousel of
// icons around the selected one (large in the centre, neighbours smaller at growing distances,
// wrapping round the group) with an activation-stroke cursor behind the selection. Disabled
// items show a lock, and the cursor runs faster over runs of them. Every change is animated by
// interpolating between keyframe strips: sideways moves, moves to another level (the icons
// collapse into the centre under a dark backdrop and spread out again), and flying in and out.
// The navigator calls OnNavigate after every move, and asks IsIdle and GetPendingSteps (clicks).
// PosX and PosY are the carousel's centre. IconMenuDraw.cpp holds the animation and drawing.
//
// Contract: main thread only. The flow control is held by counted reference; item icons are
// borrowed from the flow's items, the three own textures are held. MaxNumberOfItemsShown is held
// to 1..9 (a strip holds 12 slots) with a report. Drawing allocates nothing.

#include <cstdint>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/ui/Visual.h"

class gfxTexture;
class sndControl;

class vlUiIconMenu : public uiVisual {
public:
    static constexpr int kSlots = 12;
    static constexpr int kMaxItemsShown = kSlots - 3;
    enum State : std::int32_t { kIdle = 0, kSideways = 1, kLevelChange = 2, kSlideIn = 3, kSlideOut = 4 };
    enum ColourKind : std::int32_t { kNormal = 0, kSelected = 1, kCursorTransparent = 2, kNormalClear = 3, kSelectedClear = 4 };
    static constexpr std::int32_t kCursorItem = -1, kBackdropItem = -2;

    struct Slot {
        std::int32_t item = 0;
        gfxTexture*  texture = nullptr;   // borrowed
        std::int32_t colourKind = 0;
        float        colour[4] = {};
        std::int32_t depth = 0;
        std::int32_t x = 0, y = 0;
        float        scaleX = 1.0f, scaleY = 1.0f;
        bool         ghost = false;
        bool         highlighted = false;
    };

    struct Strip {
        Slot         slots[kSlots];
        std::int32_t used = 0;
        std::int32_t centre = 0;
        std::int32_t items = 0;

        // Appends a copy (nothing when full); the copy, or null.
        Slot* Append(const Slot& slot);
    };

    vlUiIconMenu(const char* name, int priority, uiMaster* parent = nullptr);
    ~vlUiIconMenu() override;

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void Update() override;
    void DoRendering() override;
    void Build() override;
    void TuneLoaded() override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlUiIconMenu"; }
    bool        IsA(const char* name) const override;
    virtual void RefreshLayout();

    void SetFlowControl(vlUiFlowControl* flow) { m_flow = flow; }
    void SetNormalColor(const float colour[4]);
    void SetSelectedColor(const float colour[4]);
    void OnNavigate(int direction, const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current);
    void StartSlideIn();
    void StartSlideOut();
    bool IsIdle();
    bool IsSliding() const { return m_state == kSlideIn || m_state == kSlideOut; }
    // Only while idle: the clicked icon's distance from the centre (0 for none); sets highlights.
    int  GetPendingSteps();

    int          GetState() const { return m_state; }
    int          GetLastType() const { return m_lastType; }
    float        GetSidewaysLength() const { return m_sidewaysLength; }
    const Strip& GetIdleStrip() const { return m_strips[kIdleStrip]; }
    const Strip& GetDrawnStrip() const { return m_strips[kDrawn]; }

private:
    enum Strips : int { kIdleStrip = 0, kStart = 1, kDrawn = 2, kSecond = 3, kThird = 4 };

    void  LayoutStrip(Strip& strip, const vlUiFlowControl::Path& path, bool transparentCursor) const;
    void  LerpStrips(const Strip& from, const Strip& to, Strip& out, float t) const;
    void  StartLeftRight(int direction, const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current);
    void  StartUpDown(const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current);
    float ComputeLeftRightLength(const vlUiFlowControl::Path& path) const;
    float Length(int state) const;
    void  ApplyBaseColours(Strip& strip) const;
    void  DrawStrip(const Strip& strip) const;
    void  DrawIcon(gfxTexture* texture, float x, float y, const float colour[4], float scaleX, float scaleY) const;
    // A copy of the idle strip's centre icon over everything, for the slides.
    Slot  CentreDuplicate(const Strip& strip) const;

    uiRef<vlUiFlowControl> m_flow;
    Strip                  m_strips[5];
    float                  m_colours[5][4] = {
        {0.2f, 0.0f, 0.5f, 1.0f}, {0.4f, 0.1f, 0.8f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.0f}, {0.2f, 0.0f, 0.5f, 0.0f}, {0.4f, 0.1f, 0.8f, 0.0f},
    };
    std::int32_t MaxNumberOfItemsShown = 6;
    float        IconScale = 1.0f;
    std::int32_t CenterItemHSpacing = 60;
    std::int32_t RegularHSpacing = 40;
    float        CursorTransparentColor[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    float        LeftRightAnimLength = 0.2f;
    float        LeftRightMinimalAnimLength = 0.1f;
    std::int32_t LeftRightNumLockedIconsForMaxSpeed = 3;
    float        UpDownAnimLength = 0.2f;
    float        SlideInAnimLength = 1.4f;
    float        SlideInInitialPauseLength = 0.6f;
    float        SlideInSlidePartLength = 0.6f;
    std::int32_t SlideInOffScreenPos = 700;
    float        SlideOutAnimLength = 0.65f;
    float        SlideOutShrinkPartLength = 0.3f;
    float        SlideOutToSecondCornerPartLength = 0.15f;
    std::int32_t SlideOutCorner1PosX = 93;
    std::int32_t SlideOutCorner2PosX = 65;
    std::int32_t SlideOutCorner2PosYOffset = -33;
    std::int32_t SlideOutEndPosX = -35;
    gfxTexture*  m_stroke;   // one reference each
    gfxTexture*  m_black;
    gfxTexture*  m_locked;
    sndControl*  m_lockedSound = nullptr;   // owned, from Build
    sndControl*  m_flyIn = nullptr;
    sndControl*  m_offScreen = nullptr;
    std::int32_t m_state = kIdle;
    float        m_start = 0.0f;
    std::int32_t m_lastType = kIdle;
    float        m_overshoot = 0.0f;
    float        m_sidewaysLength = 0.2f;
    bool         m_flyInPlayed = false, m_offScreenPlayed = false;
};
