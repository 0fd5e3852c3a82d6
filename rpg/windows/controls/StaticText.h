#pragma once
// CJStaticText: the toolkit's label. Its caption is drawn left-aligned, centred or right-aligned,
// on one line, on lines split at line feeds, or word-wrapped to a width; by default it sizes
// itself to the text (a single-line label grows but never shrinks). A label whose text does not
// fit shows the full text as a hover text laid exactly over it; a label passes its hot key to
// the control after it. Main thread only.

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/base/Window.h"

#include <memory>

class CJStaticTextPainter;

class CJStaticText : public CJWindow {
public:
    CJStaticText(CJWindow* parent, const char* text);
    CJStaticText(CJWindow* parent, const CStr& text);
    ~CJStaticText() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    void SetCaption(const char* text) override;
    void SetFont(CFont* font) override;
    bool OnHover(POINT point) override;
    bool AcceptsAutoHotKey() const override;

    virtual void SetAlignment(std::int32_t alignment) { m_nAlignment = alignment; }
    virtual void SetCaptionOnly(const char* text) { CJWindow::SetCaption(text); }
    virtual void SetFontOnly(CFont* font) { CJWindow::SetFont(font); }

    void SetHoverText(const char* text, bool floating, bool inPlace);
    void SetAutoSize(bool on) { m_bAutoSize = on; }
    void SetWrapWidth(std::int32_t width) { m_nWrapWidth = width; }
    void SetMaximumHeight(std::int32_t height) { m_nMaximumHeight = height; }
    // The five values passed to the font's wrapped-text layout: the first line's left and right
    // indents, the later lines' left and right indents, and the line spacing.
    void SetWrapSettings(const std::int32_t (&settings)[5]);
    bool IsMultiLine() const { return m_bMultiLine; }
    std::int32_t GetWrapWidth() const { return m_nWrapWidth; }

protected:
    // The wrapped layout at a width, with the label's alignment and wrap settings.
    SWrapLayout MakeLayout(std::int32_t width) const;

private:
    void Construct(const char* text);
    std::int32_t TextWidth(const CStr& text) const;

    CStr          m_hoverText;
    bool          m_bHoverFloating = true;
    bool          m_bHoverInPlace = false;
    bool          m_bMultiLine = false;
    bool          m_bAutoSize = true;
    std::int32_t  m_nWrapWidth = -1;
    std::int32_t  m_nMaximumHeight = -1;
    std::int32_t  m_nAlignment = 0;
    std::int32_t  m_wrapSettings[5] = {};
    std::unique_ptr<CJStaticTextPainter> m_pPainter;
};
