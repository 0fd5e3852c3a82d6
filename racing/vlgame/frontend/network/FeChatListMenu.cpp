/*
 * Turns each chat message into stored lines and shows them as list rows. AddItem joins name and
 * text in a local buffer, measures it with CharWidth and passes each piece to AppendLine, which
 * keeps text and colour index in parallel arrays, oldest first. Update rebuilds the rows from
 * these arrays, and RowColor looks colours up by row number, so row i has to stay line i.
 */
#include "racing/vlgame/frontend/network/FeChatListMenu.h"

#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/text/FontTex.h"

namespace {
constexpr int   kMessageChars = 128;   // name, ": " and a message of at most 40 bytes fit
constexpr float kStartX = 0.499f;
}  // namespace

vlFeChatListMenu::vlFeChatListMenu(const char* name, int priority)
    : vlFeListMenu(name, 1, kLines, priority, false, "navigator_largest", false)
{
    SetTextColumn(0, kLineChars + 1);
    AllocateTextColumns();
    for (auto& colour : LineColor) {
        colour[0] = colour[1] = colour[2] = 0.75f;
        colour[3] = 1.0f;
    }
    m_rawColors = true;
}

bool vlFeChatListMenu::IsA(const char* name) const
{
    return std::strcmp(name, "uiVisual") == 0 || vlUiListMenu::IsA(name);
}

void vlFeChatListMenu::RegisterTuneFields(datParser& parser)
{
    vlFeListMenu::RegisterTuneFields(parser);
    char field[16];
    for (int i = 0; i < kColours; ++i) {
        std::snprintf(field, sizeof field, "LineColor%d", i);
        parser.AddField(parVector4, field, LineColor[i]);
    }
}

void vlFeChatListMenu::Update()
{
    ClearRows(true);
    for (int i = 0; i < m_lineCount; ++i) {
        const int row = AddRow(static_cast<std::uint32_t>(i), 0, 0);
        if (row >= 0)
            SetCellText(row, 0, m_lines[i]);
    }
    vlFeListMenu::Update();
}

void vlFeChatListMenu::RowColor(float out[4], int, int row, float, float) const
{
    const int colour = row >= 0 && row < m_lineCount ? m_lineColours[row] : 0;
    std::memcpy(out, LineColor[colour], sizeof LineColor[colour]);
}

// Widths are unscaled; AddItem applies the text zoom itself. Without a font no character has a
// glyph, so lines then end only at newlines or at 50 characters.
float vlFeChatListMenu::CharWidth(std::uint16_t c, bool* glyph) const
{
    txtFontTex* font = GetFont();
    *glyph = false;
    if (!font)
        return 0.0f;
    if (c == '\n' || c == '\r' || c == ' ' || font->FindGlyph(c) < 0)
        return static_cast<float>(font->GetSpaceWidth());
    const std::uint16_t one[2] = {c, 0};
    std::int32_t        width = 0, height = 0;
    font->GetTextSize(&width, &height, one, 1.0f, 1.0f, nullptr);
    *glyph = true;
    return static_cast<float>(width);
}

// Expects a length of 0 to 50, which endLine ensures; the copy and the closing zero are not
// checked here.
void vlFeChatListMenu::AppendLine(const std::uint16_t* from, int length, int colour)
{
    if (m_lineCount == kLines) {
        std::memmove(m_lines[0], m_lines[1], sizeof m_lines[0] * (kLines - 1));
        std::memmove(m_lineColours, m_lineColours + 1, kLines - 1);
        --m_lineCount;
    }
    std::memcpy(m_lines[m_lineCount], from, sizeof(std::uint16_t) * static_cast<std::size_t>(length));
    m_lines[m_lineCount][length] = 0;
    // The mask keeps the index inside LineColor: 9 becomes 1.
    m_lineColours[m_lineCount] = static_cast<std::uint8_t>(colour & (kColours - 1));
    ++m_lineCount;
}

void vlFeChatListMenu::AddItem(int colour, const std::uint16_t* name, const char* text)
{
    std::uint16_t line[kMessageChars];
    int           n = 0;
    // Stops at 125 characters, which leaves room for colon, blank and closing zero; a null name
    // gives a line starting with the colon.
    for (int i = 0; name && name[i] && n < kMessageChars - 3; ++i)
        line[n++] = name[i];
    const int afterColon = n + 1;
    line[n++] = ':';
    line[n++] = ' ';
    for (int i = 0; text && text[i] && n < kMessageChars - 1; ++i)
        line[n++] = static_cast<std::uint8_t>(text[i]);
    line[n] = 0;

    const float scale = GetTextZoom();
    const float limit = static_cast<float>(GetColumnWidth(0) - 1);
    float       x = kStartX;
    int         start = 0, lastBreak = -1;
    auto        endLine = [&](int length, int resume) {
        // With 60 characters to store, 50 go out and the next line begins at start + 50, not at
        // resume.
        AppendLine(line + start, length > kLineChars ? kLineChars : length, colour);
        // A line of more narrow characters than a stored line holds goes on in the next one.
        start = length > kLineChars ? start + kLineChars : resume;
        x = kStartX;
        lastBreak = -1;
    };
    for (int i = 0; i < n;) {
        bool        glyph = false;
        const float w = CharWidth(line[i], &glyph);
        // A line takes at least one character, however wide; without i > start a glyph wider than
        // the column would end empty lines forever.
        if (glyph && (x + w) * scale >= limit && i > start) {
            if (lastBreak >= 0) {
                endLine(lastBreak + 1 - start, lastBreak + 1);
            } else {
                coreWarningf("vlFeChatListMenu::AddItem - not enough room for word wrapping");
                endLine(i - start, i);
            }
            // Characters after the break were measured for the old line, so they are measured
            // again from kStartX.
            i = start;
            continue;
        }
        if (line[i] == '\n') {
            endLine(i + 1 - start, i + 1);
            i = start;
            continue;
        }
        if (line[i] == ' ' && i != afterColon)
            lastBreak = i;
        x += w;
        ++i;
    }
    // A rest of 120 characters goes out as 50, 50 and 20; a message ending in a newline leaves no
    // rest and adds no empty line.
    while (start < n)
        endLine(n - start, n);
    coreDisplayf("# of lines: %d", m_lineCount);
}
