#pragma once
// vlUiKeyboard: the on-screen keyboard through which the player types a short text (save and
// user names, race names, cheat codes, chat). A grid of keys (digits, letters, punctuation,
// Shift, Backspace, Accept, Space and an optional list of stored preset texts) that the UI input
// keys move a cursor over, plus characters typed on the physical keyboard mapped onto the keys.
// Only the entry box, the text and a blinking caret are drawn; the grid has no picture. An
// accepted text posts 0x40022790 and raises the accepted flag, a cancel posts 0x40022791 and
// raises the cancelled flag; the owner reads and clears them and decides when to Hide.
//
// Contract: main thread only. Built once (Build, or the default grid on the first update or
// drawing). A layout must fit kCells cells and the preset list kListCells entries, and the text
// buffer is at most kWorkSize bytes: larger requests are cut with an error. Presets are the
// player settings' chat phrases.

#include <cstdint>

#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/ui/Widget.h"

class gfxTexture;
class sndControl;

// The length of `source` without its leading and trailing blanks, copied into `destination`
// (which must hold the source's length + 1).
int TrimBlanks(char* destination, const char* source);

struct vlUiKeyboardKey {
    enum KeyKind : std::int16_t {
        kSpace = 0, kBackspace = 1, kAccept = 2, kCharacter = 3, kShift = 4,
        kSet = 10, kBack = 11, kPreset = 12,
    };
    static constexpr int kLabelSize = 40;

    std::uint8_t span = 1;
    std::int16_t kind = kCharacter;
    char         label[kLabelSize] = {};
    char         shiftedLabel[kLabelSize] = {};

    void SetLabels(const char* plain, const char* shifted);
};

class vlUiKeyboard : public uiWidget {
public:
    static constexpr int           kCells = 100;
    static constexpr int           kListCells = 10;
    static constexpr int           kWorkSize = 80;
    static constexpr std::uint8_t  kNoSetCell = 250;
    static constexpr std::uint32_t kTextAccepted = 0x40022790;
    static constexpr std::uint32_t kCancelled = 0x40022791;

    vlUiKeyboard(const char* name, int priority, uiMaster* parent = nullptr);
    ~vlUiKeyboard() override;

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void Update() override;
    void DoRendering() override;
    void RegisterTuneFields(datParser& parser) override;
    using uiWidget::Build;
    virtual void Build(int rows, int columns, int bufferSize, const char* text, std::uint32_t flags);

    const char* SetText(const char* text);
    void Show(bool opaque);
    void Hide(bool immediately);
    void ResetCursor();
    // The cursor on the accept key, so that one press confirms the text.
    void MoveToAccept();
    bool IsFading() const;
    void SetColor(int index, const float colour[4]);
    void ShowDuplicateNameWarning();
    void SetCursorRowColumn();
    void RefreshPresetLabels();
    const vlUiKeyboardKey* GetCell(int row, int column) const;

    const char* GetText() const { return m_text ? m_text : ""; }
    bool  IsBuilt() const { return m_built; }
    bool  IsShift() const { return m_shift; }
    bool  IsInListMode() const { return m_listMode; }
    bool  IsStoreMode() const { return m_storeMode; }
    int   GetRows() const { return m_rows; }
    int   GetColumns() const { return m_columns; }
    int   GetCursorCell() const { return m_cursorCell; }
    int   GetSetCell() const { return m_setCell; }
    float GetAlpha() const { return m_alpha; }
    bool  accepted = false;
    bool  cancelled = false;

private:
    // Appends a key over `span` cells from `next`; false when the grid is full.
    bool AddKey(int& next, int span, int kind, const char* label, const char* shifted);
    void PressKey(const vlUiKeyboardKey& key);
    void PressListKey(const vlUiKeyboardKey& key);
    void PressTemporary(int kind, const char* label);
    void MoveCursor(bool vertical, bool forward);
    void MoveInPresetList(int step);
    void TogglePresetList();
    void TypeCharacter(char c);
    void PlaySound(const char* sound);
    bool IsBlank() const;
    int  Length() const;
    void FreeKeys();
    // The grid a keyboard gets when nobody built one before its first update or drawing.
    void BuildDefault();
    // The entry box's colour this frame, as packed ARGB.
    std::uint32_t BoxColour();

    bool                 m_built = false;
    bool                 m_shift = false;
    bool                 m_listMode = false;
    bool                 m_storeMode = false;
    bool                 m_shown = false;
    bool                 m_warning = false;
    std::uint8_t         m_cursorRow = 0, m_rows = 0, m_cursorColumn = 0, m_columns = 0, m_cursorCell = 0;
    std::uint8_t         m_listCells[kListCells + 1] = {};
    std::uint8_t         m_spaceCell = 0, m_backspaceCell = 0, m_setCell = kNoSetCell, m_acceptCell = 0;
    std::int32_t         m_listPosition = 0;
    std::int32_t         m_maxLength = 0;
    std::int32_t         left = 20;
    std::int32_t         top = 100;
    std::int32_t         m_lineHeight = -1;
    std::int32_t         textLeft = 2;
    std::int32_t         textTop = 0;
    std::int32_t         keySpace = 23;
    float                textScale = 1.0f;
    float                m_alpha = 0.0f;
    float                fadeInDelay = 0.75f;
    float                fadeOutDelay = 0.0f;
    float                m_fadeStart = 0.0f;
    float                m_warningTime = 0.0f;
    vlUiKeyboardKey*     m_cells[kCells] = {};   // owned; a key spanning cells is owned once
    char*                m_text = nullptr;       // owned: maximum length + 1 bytes
    gfxTexture*          m_parts;                // one reference, or null
    txtFontTex*          m_font;                 // one reference to "chat"
    float                keyColor[4] = {0.19f, 0.31f, 0.16f, 1.0f};
    float                charColor[4] = {0.5f, 0.7f, 0.6f, 1.0f};
    float                selectColor[4] = {0.66f, 1.0f, 0.82f, 1.0f};
    sndControl*          m_sound;                // owned
    txtDrawParams        m_params;
    std::uint8_t         m_blink = 0;
};
