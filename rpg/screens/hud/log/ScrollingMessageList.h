#pragma once
// CScrollingMessageList: the short system and chat messages of a running game. Each message is
// cut at word boundaries into lines that rise from the bottom of the view at 7 pixels a second,
// one after another, fade in over half a second, stay, fade out and go after 10 seconds. The
// session owns one list; it adds to it, advances it in its update, draws it over the map and
// clears it when a map loads or a game starts or ends. Main thread only.

#include "rpg/core/text/Str.h"

#include "platform/win32/Win32Types.h"

#include <array>
#include <cstdint>

class CFrameInterface;

class CScrollingMessageList {
public:
    static constexpr std::uint32_t kCapacity = 25;    // lines
    static constexpr float         kLifeSeconds = 10.0f;

    // leftOffset: distance of the text from the view's left edge before the margin; margin: the
    // extra left distance, also kept free on both sides when lines are cut; bottomMargin: distance
    // of the newest line from the view's bottom edge. All in pixels.
    CScrollingMessageList(std::int32_t leftOffset, std::int32_t margin, std::int32_t bottomMargin);

    // fontNumber 0 to 4 names "Courier", "ShipFont", "KivFont", "OmFont", "OtherFont"; any other
    // number, or a named font that the list lacks, the font list's first font.
    void AddWithFontNumber(const char* text, std::int32_t fontNumber, std::int32_t width);
    // Appends the text's lines in the font (an index into the global font list); width is the
    // view's width. When not one more character fits a line, the rest of the message is dropped.
    void Add(const char* text, std::uint32_t fontIndex, std::int32_t width);
    void Update(float seconds);
    void Draw(CFrameInterface* frame, const RECT& view);
    void Clear();
    void RemoveFirst();

    std::uint32_t GetCount() const { return m_count; }
    const char*   GetText(std::uint32_t index) const { return index < m_count ? m_entries[index].line.GetCString() : nullptr; }
    const char*   GetMessage(std::uint32_t index) const { return index < m_count ? m_entries[index].message.GetCString() : nullptr; }
    float         GetTime(std::uint32_t index) const { return index < m_count ? m_entries[index].time : 0.0f; }

private:
    struct SEntry {
        std::uint32_t font = 0;  // index into the global font list
        CStr          line;
        CStr          message;    // the whole message the line was cut from
        float         time = 0;   // seconds since the line started to rise; 0 while it waits
    };

    std::uint32_t                     m_count = 0;
    std::array<SEntry, kCapacity>     m_entries;
    std::int32_t                      m_leftOffset;
    std::int32_t                      m_margin;
    std::int32_t                      m_bottomMargin;
};

// The opacity of a line that has risen for `time` seconds: fading in over the first half second,
// out over the last.
float GetScrollingLineOpacity(float time);
