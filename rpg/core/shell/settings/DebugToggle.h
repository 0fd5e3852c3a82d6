#pragma once
// CDebugSetting, CToggleSetting
//
// Named yes/no switches for debugging (show AI state, trace item generation, force every hit
// critical, ...), declared as program-wide objects next to the code that reads them. Each
// remembers its value in the configuration file (section "Options") under its key and is
// reloaded with all the others when the world loads its game data. A debug window may show
// each as a toggle button and hand the button's clicks back.
//
// Contract: settings live for the whole run and register themselves in the program-wide list
// when constructed (static initialisation); the list only grows. A setting without a key is
// never stored. Code reads a setting through GetValue at the moment of use. Main thread only.

#include <cstdint>

class CDebugSetting;

// What a setting needs of the window toolkit's toggle buttons. A button knows the setting it
// shows (settings live for the whole run); a setting keeps no button, since the window that
// shows the buttons may close at any time.
class CDebugToggleButton {
public:
    virtual bool IsPressed() const = 0;
    virtual void SetPressed(bool pressed) = 0;

    void                 SetSetting(const CDebugSetting* setting) { m_pSetting = setting; }
    const CDebugSetting* GetSetting() const { return m_pSetting; }

protected:
    ~CDebugToggleButton() = default;

private:
    const CDebugSetting* m_pSetting = nullptr;  // borrowed: settings live for the whole run
};

// The window that shows the settings: adds a toggle button with a caption as its rear-most
// child (window flags, no placement mode, the position given) and keeps it.
class CDebugToggleParent {
public:
    virtual CDebugToggleButton* AddToggleButtonAtBack(const char* caption, std::uint32_t windowFlags, std::int32_t x,
                                                      std::int32_t y) = 0;

protected:
    ~CDebugToggleParent() = default;
};

class CDebugSetting {
public:
    virtual ~CDebugSetting() = default;
    virtual void CreateToggleButton(CDebugToggleParent& parent) = 0;
    virtual void Load() = 0;
    // True when the event was this setting's own button being clicked (kind 0).
    virtual bool HandleButtonClick(const CDebugToggleButton* source, int kind) = 0;
};

class CToggleSetting : public CDebugSetting {
public:
    // `caption` may carry an "&" before the mnemonic letter; `iniKey` null: never stored.
    CToggleSetting(const char* caption, const char* iniKey, bool defaultValue);

    void CreateToggleButton(CDebugToggleParent& parent) override;
    void Load() override;
    bool HandleButtonClick(const CDebugToggleButton* source, int kind) override;

    virtual bool GetValue() const { return m_bValue != 0; }
    virtual void SetValue(bool value) { m_bValue = value ? 1 : 0; }
    virtual void Save();

    const char* GetCaption() const { return m_pszCaption; }
    const char* GetIniKey() const  { return m_pszIniKey; }

private:
    const char*  m_pszCaption;  // borrowed: static text
    const char*  m_pszIniKey;   // borrowed: static text
    std::uint8_t m_bValue;
};

// The registered settings, in registration order.
std::uint32_t  GetDebugSettingCount();
CDebugSetting* GetDebugSetting(std::uint32_t i);  // unchecked
// Loads every registered setting from the configuration file.
void LoadAllDebugSettings();

// The settings of the game (all off by default).
extern CToggleSetting g_ShowGrannyInfo;
extern CToggleSetting g_ForceEveryHitCritical;
extern CToggleSetting g_DetailExpressions;
extern CToggleSetting g_TraceItemGeneration;
extern CToggleSetting g_ShowAIs;
extern CToggleSetting g_TracePlugInEvents;
extern CToggleSetting g_ShowCombatTester;
