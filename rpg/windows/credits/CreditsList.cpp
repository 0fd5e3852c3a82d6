/*
 * Turns a credits text into lines and draws them as a scroll whose position is worked out from the
 * clock. Parse stores each line with its height and sets the start time; Draw stacks the heights
 * from the current top and hands the visible lines to DrawLine with an opacity. The start time is
 * the scroll's only state, and Draw itself moves it once the last line has gone.
 */
#include "rpg/windows/credits/CreditsList.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/lists/FrameList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr const char kFramePrefix[] = "FRAME:";
// sizeof counts the closing null, so the length is 7 - 1 = 6.
constexpr std::size_t kFramePrefixLength = sizeof(kFramePrefix) - 1;

std::int32_t RoundToInt(float value) { return static_cast<std::int32_t>(std::lround(value)); }

void SetFadeOpacity(float opacity)
{
    GetTransparentMaskBlitType()->SetOpacity(opacity);
    GetBlendBlackBiasBlitType()->SetOpacity(opacity);
}

} // namespace

bool CJCreditsList::Load(const char* path, std::uint32_t now)
{
    // Cleared before the file is opened, so a failed load does not leave the lines of an earlier
    // one.
    m_lines.clear();
    CFileStream stream;
    if (!path || !stream.Open(path, kOpenRead)) return false;
    const int size = stream.GetSize();
    if (size <= 0) return false;
    std::vector<char> text(static_cast<std::size_t>(size));
    const int read = stream.Read(text.data(), size);
    // Just the bytes really read are parsed. A result of zero or below counts as an empty text,
    // which gives no lines.
    Parse(text.data(), read > 0 ? static_cast<std::size_t>(read) : 0, now);
    return !m_lines.empty();
}

void CJCreditsList::Parse(const char* text, std::size_t size, std::uint32_t now)
{
    m_lines.clear();
    const std::int32_t textHeight = m_pFont ? m_pFont->GetPointSize() : 0;
    const char*        end = text + size;
    for (const char* at = text; text && at < end;) {
        // A line feed ends a line and does not begin another: "A\n" gives one line and "A\n\n"
        // gives two. A last line without a line feed runs to the end of the text.
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (!lineEnd) lineEnd = end;
        std::size_t length = static_cast<std::size_t>(lineEnd - at);
        if (length && at[length - 1] == '\r') --length;
        const std::string_view raw(at, length);
        at = lineEnd + 1;
        if (raw.substr(0, 2) == "//") continue;

        SCreditsLine line;
        line.height = textHeight;
        if (raw.substr(0, kFramePrefixLength) == kFramePrefix) {
            const std::string name(raw.substr(kFramePrefixLength));
            // The name is stored before the lookup, so a line whose picture is not found keeps it
            // as text, together with the font's height.
            line.text = CStr(name.c_str());
            CFrameList&         frames = GetFrameList();
            const std::uint32_t index = frames.FindIndexByName(name.c_str(), 0);
            if (index != kNoIndex && index < frames.GetCount()) line.picture = frames.GetAt(index);
            if (line.picture) line.height = static_cast<std::int32_t>(line.picture->GetHeight());
        } else {
            line.text = CStr(raw.data(), static_cast<int>(raw.size()));
        }
        m_lines.push_back(std::move(line));
    }
    // Comes after the loop because Restart reads the height of the first line.
    Restart(now);
}

void CJCreditsList::Restart(std::uint32_t now)
{
    if (m_lines.empty()) return;
    // The start is dated back by the time the first line takes to rise by its own height: 10
    // pixels at 0.02 per millisecond put it 500 ms before now. Should this go below zero, the
    // unsigned subtraction in Draw wraps back to the right value.
    m_nStartTime = now - static_cast<std::uint32_t>(RoundToInt(static_cast<float>(m_lines.front().height) / kPixelsPerMillisecond));
}

void CJCreditsList::Draw(CFrameInterface& frame, std::int32_t width, std::int32_t height, std::uint32_t now)
{
    if (m_lines.empty() || height <= 0) return;
    const std::int32_t centre = width / 2;
    const std::uint32_t elapsed = now - m_nStartTime;
    std::int32_t y = height - RoundToInt(static_cast<float>(elapsed) * kPixelsPerMillisecond);
    const float eighth = static_cast<float>(height) / 8.0f;
    std::int32_t bottom = y;
    for (const SCreditsLine& line : m_lines) {
        // Worked out for lines outside the area too, since the next line starts here and the last
        // value tells whether the scroll has left.
        bottom = y + line.height;
        if (y <= height && bottom >= 0) {
            float opacity = 1.0f;
            // With a height of 160 an eighth is 20: a top at 10 gives 10 / 20 = 0.5, and a bottom
            // at 150 gives 1 - (150 - 140) / 20 = 0.5. The top zone is tested first, so it decides
            // for a line that reaches into both. Values outside 0 to 1 are clamped in the call
            // below.
            if (static_cast<float>(y) < eighth)
                opacity = static_cast<float>(y) / eighth;
            else if (static_cast<float>(bottom) > 7.0f * eighth)
                opacity = 1.0f - (static_cast<float>(bottom) - 7.0f * eighth) / eighth;
            DrawLine(frame, line, centre, y, std::clamp(opacity, 0.0f, 1.0f));
        }
        y = bottom;
    }
    // The blit types are shared, so the opacity of the last line drawn would otherwise stay in
    // force for other drawing.
    SetFadeOpacity(1.0f);
    if (bottom < 0) Restart(now);
}

void CJCreditsList::DrawLine(CFrameInterface& frame, const SCreditsLine& line, std::int32_t centre, std::int32_t y,
                             float opacity)
{
    SetFadeOpacity(opacity);
    const char* text = line.text.GetCString();
    const char* tilde = std::strchr(text, '~');
    // Columns are tested before headings, so "_a~b" is drawn as two columns with its underscore
    // showing.
    if (m_pFont && tilde && tilde > text) {
        // Alignment 2 ends the text at the centre, 0 starts it there and 1 centres it. The right
        // column keeps its '~'.
        m_pFont->DrawText(&frame, centre, y, CStr(text, static_cast<int>(tilde - text)), 2, 0);
        m_pFont->DrawText(&frame, centre, y, CStr(tilde), 0, 0);
        return;
    }
    if (m_pFont && (text[0] == '_' || text[0] == '+')) {
        const CStr heading(text + 1);
        m_pFont->DrawText(&frame, centre, y, heading, 1, 0);
        const std::int32_t w = m_pFont->GetTextWidth(heading.GetCString(), -1);
        const std::int32_t underline = y + m_pFont->GetLineHeight() + 1;
        const auto level = static_cast<std::uint8_t>(std::lround(156.0f * opacity));
        const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * opacity));
        CColor colour;
        const bool red = text[0] == '_';
        // At 8 bits per pixel the fade is done by darkening the colour, otherwise through alpha:
        // an opacity of 0.5 gives level 78 with alpha 255, or level 156 with alpha 128.
        if (GetScreenBitsPerPixel() == 8)
            colour.SetRGBA(red ? level : 0, red ? 0 : level, 0, 255);
        else
            colour.SetRGBA(red ? 156 : 0, red ? 0 : 156, 0, alpha);
        frame.FillRectXY(centre - w / 2, underline, centre + w / 2 + 1, underline + 1, &colour);
        return;
    }
    if (line.picture) {
        frame.BlitAt(line.picture, centre - static_cast<std::int32_t>(line.picture->GetWidth()) / 2, y,
                     GetTransparentMaskBlitType());
        return;
    }
    if (m_pFont) m_pFont->DrawText(&frame, centre, y, line.text, 1, 0);
}
