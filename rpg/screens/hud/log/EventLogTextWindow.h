#pragma once
// CEventLogTextWindow: the log window's text area
//
// Shows one list of the local event log (the dialogue lines of player 0 to 3, the combat and game
// events, or the chat), one entry a line, each in the colour of its type. The visible lines are
// drawn into the area's own frame, and only again when the scroll position moved, the area was
// marked dirty or the shown list changed; each draw copies that frame into the window. The content
// is as tall as the list (line height: the font's point size plus 4) and never shorter than the
// area; a list that grows keeps its newest lines in view.
//
// Contract: main thread only; the area reads the local log (GetLocalEventLog) each time it draws
// and keeps no copy of it.

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/windows/base/Window.h"

#include <cstdint>

class CEventLogTextWindow : public CJWindow {
public:
    static constexpr std::int32_t kWidth = 354;
    static constexpr std::int32_t kHeight = 124;
    // Which list is shown: the lists of the log (0 to 3 the players' dialogue, 4 combat, 5 chat).
    static constexpr std::uint32_t kCombatMode = 4;
    static constexpr std::uint32_t kChatMode = 5;

    explicit CEventLogTextWindow(CJWindow* parent);

    void Draw(COffsetClippedProxyFrame& frame) override;
    // Redraws the lines when needed, draws the scroll bar and copies the lines into `target`, which
    // maps this window's content coordinates.
    void DrawText(COffsetClippedProxyFrame& target);
    // Redraws the visible lines into the own frame when the scroll position, the dirty flag or the
    // shown list's changed flag asks for it; true when it did (also when there was nothing to draw).
    bool Refresh();

    // Shows another list (a mode above 5 shows nothing) and scrolls it to its bottom, or its top
    // when it fits.
    void          SetMode(std::uint32_t mode);
    std::uint32_t GetMode() const { return m_nMode; }
    // Sets the content height from the shown list; scrolls to the bottom when it changed.
    void          UpdateScrollRange();
    std::int32_t  GetLineHeight() const;
    std::int32_t  GetContentHeight() const;
    const CFrame& GetLinesFrame() const { return m_Lines; }

    // The colour a line of the event type is drawn in.
    static const CColor& LineColour(std::int32_t type);

private:
    void ScrollToNewest();

    std::uint32_t m_nMode = kCombatMode;
    CFrame        m_Lines;  // the client area's lines, in the screen's colour depth
    bool          m_bDirty = true;
    std::int32_t  m_nDrawnScroll = -1;  // the scroll position of the last redraw
    std::int32_t  m_nRange = 0;         // the content height last set
};
