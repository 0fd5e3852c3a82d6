#pragma once
// vlUiListMenu: the front end's scrolling table (save games, hosts, languages, chat lines). Rows
// of text and image cells in fixed columns inside a box; a pulsing cursor row that scrolls one
// row at a time with a glide that quickens while the player keeps scrolling, jumps after a
// mouse click, slides in and out, and (with cross-fading) rebuilds its rows behind the scenes
// and fades from the old rows to the new. A click on a selectable row posts kRowClicked with a
// vlUiListClickData (row index, the row's first id).
//
// Contract: main thread only. Rows beyond the capacity given at construction are refused (-1);
// rows, columns and buffers passed in are range-checked; texts are cut at the column's maximum.
// Image cells borrow their textures: the screen keeps them alive while they are shown. Tune
// values that would divide by zero or overrun are held (RowHeight at least 1).

#include <cstdint>
#include <vector>

#include "racing/zel/src/ui/EventData.h"
#include "racing/zel/src/ui/Visual.h"

class gfxTexture;
class sndControl;
class txtFontTex;
class uiInput;

class vlUiListClickData : public uiEventData {
public:
    uiEventData* CreateNew() const override { return new vlUiListClickData; }
    const char*  GetClassName() const override { return "vlUiListClickData"; }

    std::int32_t  row = 0;
    std::uint32_t id = 0;
};

class vlUiListMenu : public uiVisual {
public:
    static constexpr std::uint32_t kRowClicked = 0x4001FC34;
    static constexpr std::uint32_t kNotSelectable = 1;
    enum Animation : std::int32_t { kNone = 0, kScrollUp = 1, kScrollDown = 2, kSlideIn = 3, kSlideOut = 4 };

    vlUiListMenu(const char* name, int columns, int rowsPerBuffer, int priority, bool crossFade, const char* font,
                 bool wrap, uiMaster* parent = nullptr);
    ~vlUiListMenu() override;

    void Update() override;
    void DoRendering() override;
    void Build() override;
    void RegisterTuneFields(datParser& parser) override;
    void TuneLoaded() override;
    const char* GetClassName() const override { return "vlUiListMenu"; }
    bool        IsA(const char* name) const override;
    virtual void SlideIn();
    virtual void SlideOut();
    virtual bool IsSliding() const { return m_animation == kSlideIn || m_animation == kSlideOut; }
    virtual void HandleInput();
    virtual void RowColor(float out[4], int buffer, int row, float progress, float pulse) const;

    void SetTextColumn(int column, int maxCharacters);
    void SetImageColumn(int column);
    void AllocateTextColumns();
    void SetInput(uiInput* input);
    void ClearRows(bool keepOthers);
    int  AddRow(std::uint32_t id1, std::uint32_t id2, std::uint32_t flags);
    bool SetCellText(int row, int column, const std::uint16_t* text);
    bool SetCellImage(int row, int column, gfxTexture* texture);
    bool SetCursorRow(int row, int buffer = -1);
    bool SetCursorByIds(std::uint32_t id1, std::uint32_t id2, int buffer = -1);
    int  FindRow(std::uint32_t id1, std::uint32_t id2, int buffer = -1) const;
    void SetColor(int index, const float colour[4]);
    bool IsIdle() const { return m_animation == kNone && !m_crossFading; }
    // Whether row `row` of the shown rows exists and can be chosen.
    bool IsRowSelectable(int row) const { return Selectable(m_buffers[m_shown], row); }
    // The two ids of row `row` of the shown rows; false (ids untouched) when there is none.
    bool GetRowIds(int row, std::uint32_t* id1, std::uint32_t* id2) const;

    int   GetCursorRow() const { return m_buffers[m_shown].current.valid ? m_buffers[m_shown].current.row : -1; }
    int   GetShownRowCount() const { return m_buffers[m_shown].count; }
    int   GetShownBuffer() const { return m_shown; }
    int   GetAnimation() const { return m_animation; }
    float GetAnimationLength() const { return m_animLength; }
    int   GetBufferedLines() const { return m_bufferedLines; }
    int   GetHoveredRow() const { return m_hovered; }
    const std::uint16_t* GetCellText(int row, int column) const;
    // The font the rows are drawn in (borrowed; may be null), its zoom and a column's width in
    // pixels, for lists that lay their text out themselves.
    txtFontTex* GetFont() const { return m_font; }
    uiInput*    GetListInput() const { return m_input.Get(); }
    float       GetTextZoom() const { return TextZoom; }
    // How fast the cursor row pulses: its weight follows |sin(engine time x this)|.
    float       GetCursorPulseSpeed() const { return CursorPulseSpeed; }
    int         GetColumnWidth(int column) const;
    int         GetRowHeight() const { return RowHeight; }
    // The screen y of the top of shown row `row`; false when the row is not laid out.
    bool        GetRowTop(int row, int* top) const;

private:
    struct Column {
        std::int32_t               Width = 75;
        std::int32_t               AlignmentH = 1;
        bool                       text = false;
        std::int32_t               maxCharacters = 0;
        std::vector<std::uint16_t> storage;   // (max + 1) per row per buffer
        std::int32_t               OffsetY = 0;
        float                      ImageScale = 1.0f;
    };
    struct ListMenuRow {
        std::uint32_t id1 = 0, id2 = 0, flags = 0;
    };
    struct ListMenuCursor {
        bool          valid = false;
        std::uint32_t id1 = 0, id2 = 0;
        std::int32_t  row = 0;
    };
    struct Buffer {
        std::vector<ListMenuRow>    rows;    // capacity rows per buffer
        std::vector<gfxTexture*>    images;  // row-major, borrowed
        int                         count = 0;
        ListMenuCursor              current, previous;
        float                       scroll = 0.0f;
    };
    struct Range {
        int first, last, y;
    };

    int  Resolve(int buffer) const;
    bool Selectable(const Buffer& buffer, int row) const;
    int  SelectableCount(const Buffer& buffer) const;
    std::uint16_t* CellText(int buffer, int row, int column);
    const std::uint16_t* CellText(int buffer, int row, int column) const;
    Range VisibleRange(const Buffer& buffer) const;
    void  StartScrollStep();
    int   PollMouse(bool* wheel);
    void  ApplyRebuild();
    void  RestoreCursor(Buffer& buffer, ListMenuCursor saved, ListMenuCursor& into);
    void  DrawRows(int x, float fade, float progress, float pulse);
    float StepProgress() const;
    int   ColumnsWidth() const;

    uiRef<uiInput>           m_input;
    uiRef<vlUiListClickData> m_click;
    bool                     m_crossFade;
    std::int32_t             m_capacity;
    std::int32_t             m_columnCount;
    std::vector<Column>      m_columns;
    Buffer                   m_buffers[3];
    std::int32_t             BoundingBoxHeight = 250;
    std::int32_t             RowHeight = 20;
    bool                     m_storage = false;
    txtFontTex*              m_font;   // one reference
    float                    TextZoom = 1.0f;
    int                      m_fill = 0, m_shown = 0, m_old = 0;
    bool                     m_rowsChanged = false, m_cursorChanged = false;
    float                    m_colours[3][4] = {{0.0f, 0.6f, 0.6f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    float                    CursorPulseSpeed = 2.75f;
    float                    CursorMinPulseValue = 0.7f;
    bool                     m_crossFading = false;
    float                    m_crossFadeStart = 0.0f;
    float                    CrossFadeAnimLength = 0.5f;
    std::int32_t             m_animation = kNone;
    float                    m_animStart = 0.0f;
    float                    m_animLength = 0.0f;
    bool                     m_wrap;
    float                    UpDownAnimLengthMin = 0.13f;
    float                    UpDownAnimLengthMax = 0.25f;
    std::int32_t             NumLinesToMaxUpDownSpeed = 4;
    float                    SlideInAnimLength = 1.3f;
    float                    SlideInInitialPauseLength = 0.5f;
    std::int32_t             SlideInOffScreenPos = 700;
    float                    SlideOutAnimLength = 0.7f;
    std::int32_t             SlideOutOffScreenPos = -700;
    bool                     m_requestDown = false, m_requestUp = false;
    std::int32_t             m_bufferedLines = 0;
    sndControl*              m_scrollUp = nullptr;     // owned, from Build
    sndControl*              m_scrollDown = nullptr;   // owned
    sndControl*              m_flyIn = nullptr;        // owned
    sndControl*              m_offScreen = nullptr;    // owned
    bool                     m_flyInPlayed = true, m_offScreenPlayed = true;
    std::int32_t             m_hovered = -1;
    std::int32_t             m_chained = 0;
    bool                     m_inputBlocked = true;
};
