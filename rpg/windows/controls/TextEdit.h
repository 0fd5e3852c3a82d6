#pragma once
// CJTextEdit: the single-line text entry. The edited text is the caption (an '&' is an ordinary
// character). It has a caret, a selection between an anchor and the selection end, keys for
// moving, selecting and deleting, mouse selection, the clipboard, and restrictions: numbers
// only with an optional range, upper case, a maximum length and forbidden characters. Refused
// characters and out-of-range results play the error sound; a result that fails validation
// puts back the text from before the key. Pasted text is inserted character by character
// through the same filters; control characters in it are dropped, never taken as editing keys.
// One insert/overwrite mode is shared by all boxes. Main thread only.

#include "rpg/windows/base/Window.h"

class CJTextEdit : public CJWindow {
public:
    CJTextEdit(CJWindow* parent, const char* text);

    void       Draw(COffsetClippedProxyFrame& frame) override;
    bool       MouseDown(std::int32_t button, POINT point) override;
    bool       OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    bool       Key(std::uint32_t code) override;
    void       SetActive(bool active) override;
    bool       Cut(bool doIt) override;
    bool       Copy(bool doIt) override;
    bool       Paste(bool doIt) override;
    bool       Delete(bool doIt) override;
    void       SetCaption(const char* text) override;
    CSequence* GetCursorAt(POINT relative) const override;

    // True when the text may stand; the range check plays the error sound when it fails.
    virtual bool Validate(const CStr& text);

    void SetForbiddenCharacters(const char* text) { m_forbidden = CStr(text ? text : ""); }
    void SetNumericOnly(bool on) { m_bNumericOnly = on; }
    void SetMaximumLength(std::uint8_t length) { m_nMaximumLength = length; }
    // Both 0: no range check.
    void SetRange(float minimum, float maximum) { m_minimum = minimum, m_maximum = maximum; }
    void SetUpperCase(bool on) { m_bUpperCase = on; }
    void SetClipboardAllowed(bool on) { m_bClipboardAllowed = on; }
    void SetEditable(bool on) { m_bEditable = on; }
    void SetSelection(std::int32_t anchor, std::int32_t caret);

    std::int32_t GetCaret() const { return m_nCaret; }
    std::int32_t GetSelectionStart() const { return m_nAnchor < m_nSelectionEnd ? m_nAnchor : m_nSelectionEnd; }
    std::int32_t GetSelectionEnd() const { return m_nAnchor < m_nSelectionEnd ? m_nSelectionEnd : m_nAnchor; }
    bool         HasSelection() const { return m_nAnchor != m_nSelectionEnd; }

    static bool IsInsertMode();
    static void SetInsertMode(bool on);

private:
    std::int32_t Length() const { return GetCaption().GetLength(); }
    // Moves the caret; the anchor follows unless Shift is held.
    void         MoveCaret(std::int32_t position);
    void         SelectAll();
    // Writes the text back as the caption without changing caret or selection.
    void         StoreText(const CStr& text);
    // Handles one character (code 32 and above); false when refused and not consumed.
    bool         TypeCharacter(std::uint32_t code);
    bool         EditingKey(std::uint32_t code, bool* validate);
    // Validates against the text from before the key: restores it or notifies the change.
    void         FinishEdit(const CStr& before);
    std::int32_t CaretAt(POINT screenPoint) const;
    std::int32_t TextWidth(std::int32_t characters) const;

    std::int32_t m_nCaret = 0;
    std::int32_t m_nAnchor = 0;
    std::int32_t m_nSelectionEnd = 0;
    std::int32_t m_nScroll = 0;
    bool         m_bNumericOnly = false;
    CStr         m_forbidden;
    std::uint8_t m_nMaximumLength = 0;
    float        m_minimum = 0.0f, m_maximum = 0.0f;
    bool         m_bUpperCase = false;
    bool         m_bClipboardAllowed = true;
    bool         m_bEditable = true;
};
