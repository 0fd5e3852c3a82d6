#pragma once
// CJCreditsList: a credits file, parsed into lines, and the scroll that draws it. Every line of
// the file that does not begin with "//" is one credits line:
//   "FRAME:<name>"  a picture of the global frame list (unknown names show the name as text)
//   "_<text>"       a heading underlined in red;  "+<text>" one underlined in green
//   "a~b"           two columns: "a" ends at the centre, "~b" starts there ('~' after the first
//                   character only)
//   anything else   centred text (an empty line is one line of space)
// The scroll rises at 20 pixels a second on the millisecond clock, fading lines in over the
// bottom eighth of the area and out over the top eighth, and starts again from the bottom once
// the last line has left. A list without lines (a missing or empty file) draws nothing.
// Main thread only.

#include "rpg/core/text/Str.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CFont;
class CFrame;
class CFrameInterface;

struct SCreditsLine {
    CStr         text;
    CFrame*      picture = nullptr;  // borrowed: shared, from the frame list
    std::int32_t height = 0;
};

class CJCreditsList {
public:
    static constexpr float kPixelsPerMillisecond = 0.02f;

    explicit CJCreditsList(CFont* font) : m_pFont(font) {}

    // Reads the file through the virtual file system; false (no lines) when it cannot be read.
    bool Load(const char* path, std::uint32_t now);
    // Replaces the lines by those of the text and starts the scroll at `now`.
    void Parse(const char* text, std::size_t size, std::uint32_t now);
    // Draws into a width x height area whose top-left corner is the frame's origin.
    void Draw(CFrameInterface& frame, std::int32_t width, std::int32_t height, std::uint32_t now);

    const std::vector<SCreditsLine>& GetLines() const { return m_lines; }
    std::uint32_t                    GetStartTime() const { return m_nStartTime; }

private:
    // The first line begins fully risen above the bottom edge.
    void Restart(std::uint32_t now);
    void DrawLine(CFrameInterface& frame, const SCreditsLine& line, std::int32_t centre, std::int32_t y, float opacity);

    std::vector<SCreditsLine> m_lines;
    std::uint32_t             m_nStartTime = 0;
    CFont*                    m_pFont;  // borrowed: shared
};
