/*
 * Holds the debug switches and carries their values between memory, the configuration file and
 * toggle buttons. Each switch appends itself to one list while it is constructed, and
 * LoadAllDebugSettings walks that list. A click comes back through HandleButtonClick, which takes
 * over the button's state and saves it at once.
 */
#include "rpg/core/shell/settings/DebugToggle.h"

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"

namespace {

constexpr const char*   kSection           = "Options";
constexpr std::uint32_t kButtonWindowFlags = 8;
constexpr std::int32_t  kButtonPosition    = -1000;

CPooledArray<CDebugSetting*>& Settings()
{
    // Made on first use, because a setting in another source file may be constructed before this
    // file's own objects.
    static CPooledArray<CDebugSetting*> settings;
    return settings;
}

} // namespace

CToggleSetting g_ShowGrannyInfo("Show Granny Info", "Show Granny Info", false);
CToggleSetting g_ForceEveryHitCritical("Force Every Hit Critical", "Force Every Hit Critical", false);
CToggleSetting g_DetailExpressions("Detail Expressions", "Detail Expressions", false);
CToggleSetting g_TraceItemGeneration("Trace Item Generation", "Trace Item Generation", false);
// The "&" belongs to the caption only; the key is what the file stores, so changing it loses the
// saved value.
CToggleSetting g_ShowAIs("Show &AIs", "Show AIs", false);
CToggleSetting g_TracePlugInEvents("Trace &PlugIn Events", "Trace PlugIn Events", false);
CToggleSetting g_ShowCombatTester("Show Combat Tester", "Show Combat Tester", false);

CToggleSetting::CToggleSetting(const char* caption, const char* iniKey, bool defaultValue)
    : m_pszCaption(caption), m_pszIniKey(iniKey), m_bValue(defaultValue ? 1 : 0)
{
    Settings().Append(this);
}

void CToggleSetting::CreateToggleButton(CDebugToggleParent& parent)
{
    CDebugToggleButton* button =
        parent.AddToggleButtonAtBack(m_pszCaption, kButtonWindowFlags, kButtonPosition, kButtonPosition);
    if (!button) return;
    // This link is how HandleButtonClick later recognises the button as its own.
    button->SetSetting(this);
    button->SetPressed(GetValue());
}

void CToggleSetting::Load()
{
    // The current value serves as the default, so a missing key changes nothing. A stored number
    // other than 0 means on.
    if (m_pszIniKey) SetValue(IniGetInt(ConfigFileName, kSection, m_pszIniKey, GetValue() ? 1 : 0) != 0);
}

void CToggleSetting::Save()
{
    if (m_pszIniKey) IniWriteInt(ConfigFileName, kSection, m_pszIniKey, GetValue() ? 1 : 0);
}

bool CToggleSetting::HandleButtonClick(const CDebugToggleButton* source, int kind)
{
    if (kind != 0 || !source || source->GetSetting() != this) return false;
    // The value is copied from the button, not flipped, so the button must already show its new
    // state.
    SetValue(source->IsPressed());
    Save();
    return true;
}

std::uint32_t GetDebugSettingCount() { return Settings().GetCount(); }

CDebugSetting* GetDebugSetting(std::uint32_t i) { return Settings()[i]; }

void LoadAllDebugSettings()
{
    for (CDebugSetting* setting : Settings()) setting->Load();
}
