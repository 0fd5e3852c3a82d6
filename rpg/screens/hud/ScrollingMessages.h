#pragma once
// CScrollingMessages (least form)
//
// The on-screen message list of a running game: texts added by game code scroll up from the
// bottom of the view and fade. The HUD completes it (layout, fading, drawing); until then the
// list keeps the texts it was given, so that the session can clear it, and draws nothing.

#include "rpg/core/text/Str.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CFrameInterface;

class CScrollingMessages {
public:
    // The layout (left offset, extra left margin, bottom margin in pixels) belongs to the drawing.
    CScrollingMessages(std::int32_t, std::int32_t, std::int32_t) {}

    void Update(float seconds);
    void Draw(CFrameInterface* frame, const RECT& area);
    // width: the widest a message may be drawn, in pixels.
    void Add(const char* text, bool flag, std::int32_t width);
    void Clear() { m_Texts.clear(); }

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Texts.size()); }
    const char*   GetText(std::uint32_t index) const { return index < m_Texts.size() ? m_Texts[index].GetCString() : nullptr; }

private:
    std::vector<CStr> m_Texts;
};
