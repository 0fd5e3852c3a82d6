// The joystick's display name and button names: generic texts, replaced by the names the
// driver keeps in the system registry when it has them.

#include "rpg/core/shell/input/Joystick.h"

#include "platform/mmjoystick/MmJoystick.h"
#include "platform/win32/registry/Registry.h"
#include "rpg/core/text/LocalizedCaption.h"

namespace {

CLocalizedCaption s_Button("Button");

constexpr const char* kMediaResources = "System\\CurrentControlSet\\Control\\MediaResources\\Joystick";
constexpr const char* kOemProperties =
    "System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM";

constexpr const char* kDirectionNames[8] = {"Hat Left", "Hat Right", "Hat Up", "Hat Down",
                                            "Left",     "Right",     "Up",     "Down"};

// A string value of a key under HKEY_LOCAL_MACHINE (null value name: the key's default value).
bool ReadMachineString(const CStr& keyPath, const char* valueName, CStr& text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.GetCString(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char value[256] = {};
    DWORD size = sizeof value - 1;   // a value stored without its terminating zero still ends here
    const bool found = RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
                       ERROR_SUCCESS;
    RegCloseKey(key);
    if (found)
        text = value;
    return found;
}

// The device's key among the driver's OEM properties.
bool ReadOemKey(std::uint32_t device, CStr& oemKey)
{
    JOYCAPSA caps;
    if (joyGetDevCapsA(device, &caps, sizeof caps) != JOYERR_NOERROR)
        return false;
    CStr settings;
    settings.Format("%s\\%s\\%s", kMediaResources, caps.szRegKey, "CurrentJoystickSettings");
    CStr valueName;
    valueName.Format("Joystick%d%s", static_cast<int>(device + 1), "OEMName");
    return ReadMachineString(settings, valueName.GetCString(), oemKey);
}

}  // namespace

void CJoystick::GetButtonName(int bit, CStr& text) const
{
    if (bit >= 24 && bit < 32) {
        text = kDirectionNames[bit - 24];
        return;
    }
    text.Format("%s %d", s_Button.GetCString(), bit + 1);
    CStr oemKey;
    if (!ReadOemKey(m_nDevice, oemKey))
        return;
    CStr buttonKey;
    buttonKey.Format("%s\\%s\\Buttons\\%d", kOemProperties, oemKey.GetCString(), bit);
    ReadMachineString(buttonKey, nullptr, text);
}

void CJoystick::GetButtonsName(std::uint32_t mask, CStr& text) const
{
    text = "Joy ";
    bool first = true;
    for (int bit = 0; bit < 32; ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        if (!first)
            text.Append("+");
        first = false;
        CStr name;
        GetButtonName(bit, name);
        text.Append(name);
    }
}

int CJoystick::GetOemName(std::uint32_t device, CStr& text)
{
    text.Empty();
    if (!ReadOemKey(device, text))
        return kNoCanDo;
    CStr oemKey;
    oemKey.Format("%s\\%s", kOemProperties, text.GetCString());
    return ReadMachineString(oemKey, "OEMName", text) ? 0 : kNoCanDo;
}
