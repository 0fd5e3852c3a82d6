#pragma once
// vlFeChatListMenu: the room's chat box. It keeps the last eight lines of chat, each at most 50
// characters, word-wraps every incoming "name: text" to the width of its text column (never at
// the blank after the colon; a word wider than the column is cut there), and colours each line
// by its sender's peer index (LineColor0..7, the index's low three bits). Lines come from peers:
// a message that wraps into more than eight lines keeps its last eight, and a wrapped line that
// would hold more than 50 characters is cut to 50 and goes on in the next line.
// Main thread only.

#include <cstdint>

#include "racing/vlgame/frontend/widgets/FeListMenus.h"

class vlFeChatListMenu : public vlFeListMenu {
public:
    static constexpr int kLines = 8;
    static constexpr int kLineChars = 50;
    static constexpr int kColours = 8;

    vlFeChatListMenu(const char* name, int priority);

    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlUiListMenu"; }
    bool        IsA(const char* name) const override;
    void        RowColor(float out[4], int buffer, int row, float progress, float pulse) const override;

    // One message from peer `colour` named `name` (wide); `text` 8-bit, or null.
    void AddItem(int colour, const std::uint16_t* name, const char* text);
    void ClearLines() { m_lineCount = 0; }

    int                  GetLineCount() const { return m_lineCount; }
    const std::uint16_t* GetLine(int i) const { return m_lines[i]; }
    int                  GetLineColour(int i) const { return m_lineColours[i]; }

    float LineColor[kColours][4];

private:
    // The width in pixels of character `c` as the list draws it; `glyph` false for characters
    // the font draws none for (blank, line ends, missing ones), which advance a blank's width.
    float CharWidth(std::uint16_t c, bool* glyph) const;
    void  AppendLine(const std::uint16_t* from, int length, int colour);

    int           m_lineCount = 0;
    std::uint16_t m_lines[kLines][kLineChars + 1] = {};
    std::uint8_t  m_lineColours[kLines] = {};
};
