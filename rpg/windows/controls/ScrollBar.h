#pragma once
// CJScrollBar: a vertical or horizontal scroll bar holding a float position inside a float
// range. The arrows step by the small step, presses on the track beside the thumb by the page
// step (both repeat while held, at the keyboard's delay and rate), the thumb is dragged and the
// wheel steps twelve small steps a notch. Every change notifies the parent with code 1 and,
// when the bar has a target window, sets that window's scroll position on the bar's axis.
// The thumb's length shows the visible share: track length² / (track length + range), never
// under 4 pixels. Main thread only.

#include "rpg/windows/base/Window.h"

class CJScrollBar : public CJWindow {
public:
    static constexpr std::int32_t kThickness = 15;

    enum EPart : std::int32_t { kNone, kThumb, kFirstArrow, kSecondArrow, kTrackBefore, kTrackAfter };

    // vertical: true for a vertical bar.
    CJScrollBar(CJWindow* parent, bool vertical);

    void       Draw(COffsetClippedProxyFrame& frame) override;
    bool       MouseDown(std::int32_t button, POINT point) override;
    bool       MouseUp(std::int32_t button, POINT point) override;
    bool       MouseMove(POINT point, POINT movement, CSequence** cursor) override;
    bool       MouseWheel(std::int32_t steps, POINT point) override;
    void       SetRect(const RECT& rect) override;
    void       SetSize(std::int32_t width, std::int32_t height) override;
    CSequence* GetCursorAt(POINT relative) const override;

    virtual void DrawTrack(CFrameInterface& frame, const RECT& rect, bool raised);
    virtual void DrawFirstArrow(CFrameInterface& frame, const RECT& rect, const CStr& arrow, bool raised);
    virtual void DrawSecondArrow(CFrameInterface& frame, const RECT& rect, const CStr& arrow, bool raised);
    virtual void DrawThumb(CFrameInterface& frame, const RECT& rect);
    virtual void Layout();
    virtual void PlaceThumb();

    // NaN and infinities change nothing.
    void SetRange(float minimum, float maximum);
    void SetPosition(float value, bool silent);
    void SetSteps(float small, float page) { m_smallStep = small, m_pageStep = page; }
    void SetTarget(CJWindow* target) { m_target.Set(target); }
    void SetAutoHide(bool on) { m_bAutoHide = on; }
    // The part under a point in the bar's own coordinates.
    EPart PartAt(POINT point) const;
    // Keeps a rectangle (screen coordinates shifted by offset) off the bar; true when changed.
    bool  ExcludeFromRect(RECT* rect, POINT offset) const;

    bool         IsVertical() const { return m_bVertical; }
    float        GetMinimum() const { return m_minimum; }
    float        GetMaximum() const { return m_maximum; }
    float        GetPosition() const { return m_position; }
    float        GetSmallStep() const { return m_smallStep; }
    float        GetPageStep() const { return m_pageStep; }
    const RECT&  GetTrack() const { return m_track; }
    const RECT&  GetThumb() const { return m_thumb; }
    EPart        GetPressedPart() const { return m_nPressed; }

private:
    // Moves to a new value as a click does: clamped, notified, target scrolled.
    void MoveTo(float value);
    void ScrollTarget();
    // The press point in the bar's coordinates.
    POINT ToBar(POINT screenPoint) const;
    void  DrawPart(CFrameInterface& frame, RECT rect, const CStr* text, bool raised);

    RECT      m_track{}, m_firstArrow{}, m_secondArrow{}, m_thumb{};
    bool      m_bVertical;
    float     m_minimum = 0.0f, m_maximum = 1000.0f, m_position = 0.0f;
    float     m_smallStep = 1.0f, m_pageStep = 10.0f;
    float     m_scale = 0.0f;
    EPart     m_nPressed = kNone;
    CWindowRef<CJWindow> m_target;
    bool      m_bAutoHide = false;
};
