#pragma once
// CJSlider picks one of a fixed number of integer positions with a thumb on an engraved groove:
// the left button places and drags it, Home, End, Left and Right and the wheel move it.
// CJProgressBar shows a float value inside a range as a filled bar, with an optional centred
// label built from a format on every change ("%g" and "%d": the value, then the maximum).
// Both draw with the window's colours, not through the theme. Main thread only.

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/windows/base/Window.h"

class CJSlider : public CJWindow {
public:
    // pageStep 0: (count + 10) / 20, at least 1.
    CJSlider(CJWindow* parent, std::int32_t count, std::int32_t pageStep);

    void       Draw(COffsetClippedProxyFrame& frame) override;
    bool       IsDimmed() const override { return m_bDimmed; }
    void       DrawOutline(CFrameInterface& frame, const CColor& colour) override;
    bool       OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    bool       MouseWheel(std::int32_t steps, POINT point) override;
    bool       Key(std::uint32_t code) override;
    CSequence* GetCursorAt(POINT relative) const override;

    // Not clamped: the callers clamp.
    virtual void         SetPosition(std::int32_t position, bool silent);
    virtual std::int32_t GetPosition() const { return m_nPosition; }

    void         SetDimmed(bool on) { m_bDimmed = on; }
    std::int32_t GetPageStep() const { return m_nPageStep; }
    // The thumb's left edge for a position, in the slider's coordinates.
    std::int32_t ThumbLeft(std::int32_t position) const;

private:
    std::int32_t ThumbWidth() const;

    bool         m_bDimmed = false;
    std::int32_t m_nPosition = 0;
    std::int32_t m_nCount;
    std::int32_t m_nPageStep;
};

class CJProgressBar : public CJWindow {
public:
    CJProgressBar(CJWindow* parent, float minimum, float maximum);

    void Draw(COffsetClippedProxyFrame& frame) override;
    // Sets the value, not the caption.
    void SetCaptionInt(std::int32_t value) override { SetValue(static_cast<float>(value)); }

    // Any value; NaN and infinities change nothing. The bar fills to the range's ends.
    virtual void         SetValue(float value);
    virtual std::int32_t GetValueInt() const { return TruncateToInt32(m_value); }
    virtual float        GetValue() const { return m_value; }
    void                 SetLabelFormat(const char* format) { m_labelFormat = CStr(format ? format : ""); }
    // 0 for an empty range.
    float                FractionOf(float value) const;

private:
    CStr  m_labelFormat;
    float m_value = 0.0f;
    float m_fraction = 0.0f;
    float m_minimum, m_maximum;
};
