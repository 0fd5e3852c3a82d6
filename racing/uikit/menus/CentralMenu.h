#pragma once
// vlUiCentralMenu: the text menu in the middle of the front-end screens. It shows the current
// path of a vlUiFlowControl as a column of lines, one per menu level, with the cursor line on the
// current level; size, spacing and colour follow each line's distance from the cursor. It
// animates every change the navigator reports (OnFlowMove): a cursor move glides the lines, a
// change of choice slides the lines from the cursor down out to one side and the new ones in
// from the other with per-line delays and a motion-blur trail, and entry and exit slides move
// the whole menu. It decides nothing itself: the navigator moves the flow, asks the menu for
// mouse commands (GetMouseCommand) and waits while it animates (UpdateAnimation).
// CentralMenu.cpp holds the layout, moves and mouse; CentralMenuDraw.cpp the drawing.
//
// Contract: main thread only. The menu holds its flow control and the lines' selection groups by
// counted reference. Blur copy counts are held to kMaxBlurCopies (the frame array's size);
// delays that add up to more than a slide's length are reported and those lines jump to their
// end. Drawing allocates nothing: each line is laid out once per pass into one glyph list.

#include <cstdint>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/text/GlyphList.h"
#include "racing/zel/src/ui/Group.h"

class gfxTexture;
class sndControl;
class txtFontTex;

enum CentralMenuAnimType : std::int32_t {
    kCentralMenuNone = 0,
    kCentralMenuCursorMove = 1,
    kCentralMenuChoice = 2,
    kCentralMenuChoiceOntoDisabled = 3,
    kCentralMenuChoiceFromDisabled = 4,
    kCentralMenuEntryFromRight = 5,
    kCentralMenuEntryFromLeft = 6,
    kCentralMenuExitToLeft = 7,
    kCentralMenuExitToRight = 8,
};

// The navigator's directions, which are the flow control's move directions.
enum NavigateDirection : std::int32_t { kNavigateUp = 0, kNavigateDown = 1, kNavigateLeft = 2, kNavigateRight = 3 };

struct ArrowRecord {
    gfxTexture* texture = nullptr;   // one reference
    float       XOffset = 0.0f, YOffset = 0.0f;
    // The part of the texture that reacts to the mouse, in fractions of its size.
    float       TexSegmentX = 0.0f, TexSegmentY = 0.0f, TexSegmentWidth = 1.0f, TexSegmentHeight = 1.0f;
};

struct vlUiCentralMenuLine {
    uiRef<vlUiFlowControl::SelectionGroup> group;
    std::int32_t selected = 0;
    std::int32_t colour = 0, shadowColour = 0;
    float        shadowRgba[4] = {};
    std::int32_t sizeClass = 0;
    float        height = 0.0f;
    float        shadowX = 0.0f, shadowY = 0.0f;
    float        scaleX = 1.0f, scaleY = 1.0f;
    bool         hovered = false;
    float        x = 0.0f, y = 0.0f;   // relative to PosX, PosY
    float        rgba[4] = {};

    const std::uint16_t* Text() const;
};

struct vlUiCentralMenuArrow {
    std::int32_t colour = 5;
    float        x = 0.0f, y = 0.0f;
    float        rgba[4] = {};
    float        pulseSpeed = 0.0f;
    bool         hovered = false;
};

struct vlUiCentralMenuLayout {
    enum Arrow : int { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
    vlUiCentralMenuLine  lines[vlUiFlowControl::kMaxPath];
    std::int32_t         lineCount = 0;
    std::int32_t         cursor = 0;
    vlUiCentralMenuArrow arrows[4];
};

// One snapshot for blurred and shadowed drawing: x, y, red, green, blue, alpha for the 12 lines,
// then the up, down, left and right arrows.
struct vlUiCentralMenuFrame {
    static constexpr int kArrowRecord = vlUiFlowControl::kMaxPath;
    float records[vlUiFlowControl::kMaxPath + 4][6];
};

class vlUiCentralMenu : public uiGroup {
public:
    static constexpr int kMaxBlurCopies = 20;
    static constexpr int kMaxFrames = kMaxBlurCopies + 2;
    enum Colour : int {
        kRestOfText = 0, kCursor = 1, kNextToCursor = 2, kSecondNextToCursor = 3, kShadow = 4, kArrow = 5,
        kHighlightedArrow = 6, kTransparent = 7, kColours = 8,
    };
    enum Layouts : int { kCurrent = 0, kPrevious = 1, kResult = 2, kUnused = 3, kTarget = 4, kIncoming = 5 };
    // Arrow flags of the drawing: shadows, then the four arrows.
    enum DrawFlags : std::uint32_t { kDrawShadows = 1, kDrawUp = 2, kDrawDown = 4, kDrawLeft = 8, kDrawRight = 16 };

    vlUiCentralMenu(const char* name, int priority, uiMaster* parent = nullptr);
    ~vlUiCentralMenu() override;

    void Update() override;
    void DoRendering() override;
    void Build() override;
    void TuneLoaded() override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlUiCentralMenu"; }
    bool        IsA(const char* name) const override;
    void BuildContents() override {}
    void UnbuildContents() override {}
    virtual void RefreshLayout();

    void SetFlowControl(vlUiFlowControl* flow);
    void OnFlowMove(int direction, const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current);
    void StartInitialSlide();
    void StartExitSlide();
    bool IsSliding() const { return m_animType >= kCentralMenuEntryFromRight && m_animType <= kCentralMenuExitToRight; }
    // Ends a finished animation; true when none runs.
    bool UpdateAnimation();
    // Steps the mouse asks for (0 for none) and their direction.
    int  GetMouseCommand(int* direction);
    void SetTextColors(const float restOfText[4], const float shadow[4]);
    void SetCursorColors(const float cursor[4], const float next[4], const float secondNext[4]);
    void SetArrowColors(const float arrow[4], const float highlighted[4]);
    void SetSoundsOn(bool on) { m_soundsOn = on; }

    int                          GetAnimType() const { return m_animType; }
    float                        GetAnimLength() const;
    const vlUiCentralMenuLayout& GetLayout(int which) const { return m_layouts[which]; }
    float                        GetPosX() const { return PosX; }
    float                        GetPosY() const { return PosY; }

private:
    void  BuildLayout(vlUiCentralMenuLayout& layout, const vlUiFlowControl::Path& path);
    void  ShiftLayout(vlUiCentralMenuLayout& layout, int side, int firstLine);
    float TextWidth(const vlUiCentralMenuLine& line) const;
    bool  InsideArrow(int arrow, const vlUiCentralMenuLayout& layout, int mx, int my) const;
    void  EndAnimation();
    static bool ItemDisabled(const vlUiFlowControl::Path& path);

    // Drawing (CentralMenuDraw.cpp).
    float Pulse(float speed, float now) const;
    void  RefreshColors(vlUiCentralMenuLayout& layout, float now);
    void  LerpLayout(const vlUiCentralMenuLayout& a, const vlUiCentralMenuLayout& b, float t, vlUiCentralMenuLayout& out);
    void  SlideFrame(const vlUiCentralMenuLayout& a, const vlUiCentralMenuLayout& b, vlUiCentralMenuFrame& frame,
                     float start, float length, float t, float delay, int firstDelayed, float alpha);
    void  ShadowFrame(const vlUiCentralMenuFrame& main, vlUiCentralMenuFrame& shadow, int lineCount, int cursor) const;
    void  DrawLayout(const vlUiCentralMenuLayout& layout, int first, int last, float factor, std::uint32_t flags);
    void  DrawFrames(const vlUiCentralMenuLayout& layout, int first, int last, std::uint32_t arrowFlags, int frames);
    void  DrawArrow(gfxTexture* texture, float x, float y, float scale, const float rgba[4]) const;
    void  DrawSlide(const vlUiCentralMenuLayout& from, const vlUiCentralMenuLayout& to, float start, float length,
                    float delay, int firstDelayed, int copies, float offset, float fadeOff,
                    const vlUiCentralMenuLayout& drawn, int firstLine, std::uint32_t arrowFlags, float now);
    // The lines first..last from the farthest size class to the cursor line; their count.
    int   SortLines(const vlUiCentralMenuLayout& layout, int first, int last, int* order) const;

    vlUiCentralMenuLayout m_layouts[6];
    float                 PosX = 0.0f, PosY = 0.0f;
    std::int32_t          Indentation = 20;
    ArrowRecord           m_arrowRecords[4];
    float                 ShadowXOffset = -2.0f, ShadowYOffset = -2.0f;
    float                 m_colours[kColours][4] = {
        {0.25f, 0.25f, 0.25f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f},   {0.5f, 0.5f, 0.5f, 1.0f},   {0.35f, 0.35f, 0.35f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.5f},    {0.35f, 0.35f, 0.35f, 1.0f}, {0.55f, 0.55f, 0.55f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
    };
    float                 FontScaling[4] = {1.0f, 0.9f, 0.8f, 0.7f};
    float                 VSpacing[4] = {22.0f, 20.0f, 18.0f, 16.0f};
    float                 VTopSpacing[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float                 HorizontalFontScaling = 1.0f;
    float                 m_animStart = 0.0f;
    std::int32_t          m_animType = kCentralMenuNone;
    float                 CursorUpDownAnimLength = 0.2f;
    float                 CursorUpDownAnimLengthExt = 0.3f;
    float                 CursorLeftRightAnimLength = 0.3f;
    float                 LeftSlideOffScreenPos = -640.0f, RightSlideOffScreenPos = 640.0f;
    std::int32_t          MotionBlurIterations = 3;
    float                 MotionBlurTimeOffset = 0.01f;   // milliseconds
    float                 MotionBlurFadeOff = 0.7f;
    float                 PerLineDelayForSLideEffect = 0.02f;
    float                 InitialLeftSlideAnimLength = 1.0f, InitialRightSlideAnimLength = 1.0f;
    std::int32_t          InitalSlideMotionBlurIterations = 3;
    float                 InitalSlideMotionBlurTimeOffset = 0.1f;
    float                 InitalSlideMotionBlurFadeOff = 0.7f;
    float                 InitalSlidePerLineDelayLeft = 0.02f, InitalSlidePerLineDelayRight = 0.02f;
    float                 ExitLeftSlideAnimLength = 1.0f, ExitRightSlideAnimLength = 1.0f;
    std::int32_t          ExitSlideMotionBlurIterations = 3;
    float                 ExitSlideMotionBlurTimeOffset = 1.0f;
    float                 ExitSlideMotionBlurFadeOff = 0.7f;
    float                 ExitSlidePerLineDelayLeft = 0.02f, ExitSlidePerLineDelayRight = 0.02f;
    bool                  m_extendedLength = false;
    txtFontTex*           m_font;   // one reference
    uiRef<vlUiFlowControl> m_flow;
    sndControl*           m_sounds[4] = {};   // owned, from Build: up, down, left, right
    bool                  m_soundsOn = true;
    float                 RegularArrowPulseSpeed = 2.0f, FastArrowPulseSpeed = 6.0f;
    float                 MinOriginalArrowPulseColor = 0.5f;
    bool                  InitalSlideFromLeft = true, ExitSlideToLeft = false;
    bool                  m_movedUp = false, m_movedDown = false;
    bool                  m_moveDown = false;   // the direction of the last cursor move
    std::int32_t          m_wheelStep = 0;
    bool                  m_delayWarned = false;   // the delay warning is given once a pass
    vlUiCentralMenuFrame  m_frames[kMaxFrames];
    txtGlyphList          m_glyphs;
};
