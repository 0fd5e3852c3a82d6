#pragma once
// hudHud: one player's heads-up display. This least form keeps only the state other parts set
// and read: whether it is drawn, the chat keyboard, the map and its zoom, and the text shown
// in each element; it draws nothing yet. The player owns it. Main thread only; nothing
// allocates after construction.

#include <cstdint>

class hudHud {
public:
    static constexpr int kElements = 32;
    static constexpr int kPowerUpElement = 18;   // the name of a power-up just picked up
    static constexpr int kTrackNameElement = 22; // the music track playing
    static constexpr int kTextSize = 64;

    explicit hudHud(int playerIndex) : m_player(playerIndex) {}

    void Update() {}
    void Draw() {}
    void Reset();

    void SetDrawn(bool drawn) { m_drawn = drawn; }
    bool IsDrawn() const { return m_drawn; }

    bool IsKeyboardActive() const { return m_keyboard; }
    void ActivateKeyboard() { m_keyboard = true; }
    void DeactivateKeyboard() { m_keyboard = false; }

    void ToggleMap() { m_map = !m_map; }
    bool IsMapShown() const { return m_map; }
    void SetMapZoom(int zoom) { m_zoom = zoom; }
    int  GetMapZoom() const { return m_zoom; }

    // Elements outside 0..kElements-1 are ignored; a longer text is cut.
    void        SetElementText(int element, const char* text);
    void        ShowElement(int element);
    const char* GetElementText(int element) const;
    bool        IsElementShown(int element) const;

    // Message lines (countdown numbers, start, win and lose, announcements) show a string-table
    // key until stopped; a line outside 0..kMessageLines-1 is ignored. The key must outlive
    // the line (keys are literals).
    static constexpr int kMessageLines = 24;
    void        ShowMessage(int line, const char* key);
    void        StopMessage(int line);
    bool        IsMessageShowing(int line) const;
    const char* GetMessage(int line) const;

    int GetPlayer() const { return m_player; }

private:
    int  m_player;
    bool m_drawn = true;
    bool m_keyboard = false;
    bool m_map = false;
    int  m_zoom = 3;
    char m_text[kElements][kTextSize] = {};
    bool m_shown[kElements] = {};
    const char* m_messages[kMessageLines] = {};
};
