#pragma once
// The front end's lists over the kit's list menu: coloured from the colour table each frame
// (regular, cursor and message-mode multiplier colours), a variant with a heading row, and the
// rows of the host list, the save-game list, the language list and the message box's answers.
//
// Contract: main thread only. Host rows take the city and race names only for values inside
// the city table and the city's race list; other values show empty columns.

#include <cstdint>
#include <string>

#include "racing/uikit/menus/ListMenu.h"
#include "racing/vlgame/frontend/widgets/Colors.h"

class gfxTexture;

// A 16-bit text widened from 8 bits, one character a byte.
std::u16string vlFeWiden(const char* text);
// The string table's text of `key`; empty for a null or empty key and for a key not in it.
std::u16string vlFeLookup(const char* key);

class vlFeListMenu : public vlUiListMenu {
public:
    vlFeListMenu(const char* name, int columns, int rows, int priority, bool crossFade, const char* font, bool wrap);

    void Update() override;
    bool IsCurrentItemSelectable() const { return IsRowSelectable(GetCursorRow()); }
    void SetCursorOverride(const vlFeColor& colour) { m_override = colour, m_overrideOn = true; }
    void ClearCursorOverride() { m_overrideOn = false; }
    bool SetCellString(int row, int column, const std::u16string& text) { return SetCellText(row, column, reinterpret_cast<const std::uint16_t*>(text.c_str())); }

protected:
    bool m_rawColors = false;

private:
    vlFeColor m_override{0.0f, 0.0f, 0.0f, 0.0f};
    bool      m_overrideOn = false;
};

class vlFeHeadedListMenu : public vlFeListMenu {
public:
    vlFeHeadedListMenu(const char* name, int columns, int rows, int priority, bool crossFade, const char* font, bool wrap);
    ~vlFeHeadedListMenu() override;

    void Update() override;
    void SlideIn() override;
    void SlideOut() override;
    bool IsSliding() const override;
    void SetHeadingText(int column, const char* key);
    void SetColumnWidth(int column, int width, const char* key);
    void SetIconColumn(int column, const char* key);
    vlUiListMenu* GetHeading() const { return m_heading.Get(); }

private:
    uiRef<vlUiListMenu> m_heading;
};

class vlFeHostListMenu : public vlFeHeadedListMenu {
public:
    enum PingClass { kPingUnknown = 1, kPingPending = 2, kPingError = 3 };

    vlFeHostListMenu(const char* name, int priority);
    ~vlFeHostListMenu() override;

    const char* GetClassName() const override { return "vlFeHostListMenu"; }
    bool        IsA(const char* name) const override;
    // Type: 0 city race, 1 hookman race, 2 race editor, 3 battle, 4 cruise, 5 flags, 6 detonation.
    int AddHostItem(std::uint32_t value, std::uint32_t value2, bool locked, const char* hostName, int city, int type,
                    int race, int players, int maxPlayers, int ping, int cars);

private:
    gfxTexture* m_textures[9] = {};   // the ping icons then the padlock; one reference each
};

class vlFeSavegameSelectListMenu : public vlFeListMenu {
public:
    vlFeSavegameSelectListMenu(const char* name, int priority);
    const char* GetClassName() const override { return "vlFeSavegameSelectListMenu"; }
    bool        IsA(const char* name) const override;
    // `done` of the events that count toward completion.
    int AddSavegameItem(std::uint32_t value, std::uint32_t value2, const char* name, int city, int done, std::uint32_t flags);
    int AddTextItem(std::uint32_t value, std::uint32_t value2, const std::u16string& text, std::uint32_t flags);
};

class vlFeLanguageSelectListMenu : public vlFeListMenu {
public:
    vlFeLanguageSelectListMenu(const char* name, int priority);
    const char* GetClassName() const override { return "vlFeLanguageSelectListMenu"; }
    bool        IsA(const char* name) const override;
    int AddLanguageItem(std::uint32_t value, std::uint32_t value2, const char* text, std::uint32_t flags);
};

class vlFeMsgBoxListMenu : public vlFeListMenu {
public:
    static constexpr int kRows = 4;

    vlFeMsgBoxListMenu(const char* name, int priority);
    const char* GetClassName() const override { return "vlFeMsgBoxListMenu"; }
    bool        IsA(const char* name) const override;
};
