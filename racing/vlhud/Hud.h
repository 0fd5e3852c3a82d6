#pragma once
// hudHud: one player's heads-up display: whether it is drawn (the race hides it before the
// countdown and at the results, the pause menu's "HUD" row switches it), the chat keyboard, the
// map and its zoom, the text of each element and the splash lines (countdown numbers, start,
// win and lose, announcements).
//
// Each frame it draws, in its player's view, the splash lines shown last (those shown in the
// same frame together, stacked in line order, large, in the upper middle) for kSplashSeconds
// after they were shown, and under them the shown elements with a text (the power-up just
// picked up, the music track) for kElementSeconds. A line stays showing for the race state
// until it is stopped; only its drawing ends. The fonts are the game's "navigator_largest" for
// splashes and "popup" for elements, asked for at the first draw and released with the HUD;
// without a font nothing is drawn. The player owns it. Main thread only; nothing allocates
// after the first draw.

#include <cstdint>

class txtFontTex;

class hudHud {
public:
    static constexpr int kElements = 32;
    static constexpr int kPowerUpElement = 18;   // the name of a power-up just picked up
    static constexpr int kTrackNameElement = 22; // the music track playing
    static constexpr int kTextSize = 64;

    static constexpr float         kSplashSeconds = 3.0f;
    static constexpr float         kElementSeconds = 3.0f;
    static constexpr std::uint32_t kSplashColour = 0xFFFFD24Au;   // ARGB
    static constexpr std::uint32_t kElementColour = 0xFFFFFFFFu;

    explicit hudHud(int playerIndex) : m_player(playerIndex) {}
    ~hudHud();
    hudHud(const hudHud&) = delete;
    hudHud& operator=(const hudHud&) = delete;

    // The lines and elements grow older by `seconds` (a frame's time; not finite or negative
    // counts as none).
    void Update(float seconds);
    // Draws into the view at (left, top), width x height pixels of the screen, when drawn.
    void Draw(int left, int top, int width, int height);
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
    float m_elementAge[kElements] = {};
    const char* m_messages[kMessageLines] = {};
    float m_messageAge[kMessageLines] = {};
    bool        m_fontsAsked = false;
    txtFontTex* m_splashFont = nullptr;    // owned
    txtFontTex* m_elementFont = nullptr;   // owned

    void AskFonts();
    float YoungestSplashAge() const;  // kSplashSeconds when no line is young enough to show
    bool  ElementShowing(int element) const;
    bool  AnyElementShowing() const;
    void  DrawSplash(int left, int top, int width, int height);
    void DrawElements(int left, int top, int width, int height);
};
