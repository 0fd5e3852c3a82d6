/*
 * Reads and writes typed INI settings through the private-profile calls, turning numbers into text
 * and back. Both number writers end in IniWriteString, the one place that clears the read-only
 * attribute and writes. Reads and writes skip the same leading whitespace of a section name, so
 * they meet in the same section.
 */
#include "rpg/core/shell/settings/ConfigFile.h"

#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/registry/Profile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Writes go to the file that the private-profile calls keep for this name (a bare name lives in
// the Windows folder), so that is the file whose read-only attribute is cleared.
void ClearReadOnlyBeforeWrite(const char* file)
{
    const std::string path = PrivateProfilePath(file);
    if (IsReadOnly(path.c_str())) SetReadOnly(path.c_str(), false);
}

}  // namespace

int IniGetInt(const char* file, const char* section, const char* key, int defaultValue)
{
    return static_cast<int>(GetPrivateProfileIntA(SkipWhitespace(section), key, defaultValue, file));
}

void IniWriteInt(const char* file, const char* section, const char* key, int value)
{
    // The longest int, -2147483648, needs 12 characters with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    IniWriteString(file, section, key, text);
}

float IniGetFloat(const char* file, const char* section, const char* key, float defaultValue)
{
    char fallback[32];
    // The default travels as text with six significant digits: for a missing key, 0.1234567 comes
    // back as 0.123457.
    std::snprintf(fallback, sizeof fallback, "%g", static_cast<double>(defaultValue));
    char text[20];
    GetPrivateProfileStringA(SkipWhitespace(section), key, fallback, text, sizeof text, file);
    // Text that does not begin with a number gives 0 here, not the default.
    const auto value = static_cast<float>(std::atof(text));
    // atof accepts words such as "inf" and "nan", so they are caught here.
    return std::isfinite(value) ? value : defaultValue;
}

void IniWriteFloat(const char* file, const char* section, const char* key, float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    IniWriteString(file, section, key, text);
}

void IniGetString(const char* file, const char* section, const char* key, char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    GetPrivateProfileStringA(SkipWhitespace(section), key, buffer, buffer, static_cast<DWORD>(size), file);
}

void IniWriteString(const char* file, const char* section, const char* key, const char* text)
{
    // Must come before the write, which a read-only file would refuse.
    ClearReadOnlyBeforeWrite(file);
    WritePrivateProfileStringA(SkipWhitespace(section), key, text, file);
}

void RemoveUnfinishedConfigWrites(const char* file) { RemoveAbandonedReplacements(PrivateProfilePath(file)); }

const char* GetDefaultConfigFileName() { return ".\\Config.INI"; }

CStr GetConfigFileName(const char* title, bool writable)
{
    // The title "Game" gives a dot, two backslashes and "Game.CFG" when writable, else
    // "GameCD.INI".
    CStr name(writable ? ".\\\\" : "");
    name.Append(title);
    name.Append(writable ? ".CFG" : "CD.INI");
    return name;
}
