#include "rpg/core/shell/settings/SettingsLocation.h"

#include "rpg/core/shell/settings/ConfigFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::size_t kNumberText = 64;

// The key's text, or an empty text when it is missing.
void ReadText(const CSettingsLocation& location, const char* section, const char* key, char (&text)[kNumberText])
{
    text[0] = '\0';
    location.GetString(section, key, text, sizeof text);
}

bool IsBlankFrom(const char* at)
{
    while (*at == ' ' || *at == '\t') ++at;
    return *at == '\0';
}

}  // namespace

void CSettingsLocation::Set(const char* file, const char* section)
{
    Copy(m_File, file);
    Copy(m_Section, section);
}

void CSettingsLocation::SetFile(const char* file) { Copy(m_File, file); }

void CSettingsLocation::GetString(const char* section, const char* key, char* buffer, std::size_t size) const
{
    IniGetString(m_File, section, key, buffer, size);
}

int CSettingsLocation::GetInt(const char* section, const char* key, int defaultValue) const
{
    char text[kNumberText];
    ReadText(*this, section, key, text);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || !IsBlankFrom(end) || errno == ERANGE || value < INT_MIN || value > INT_MAX) return defaultValue;
    return static_cast<int>(value);
}

float CSettingsLocation::GetFloat(const char* section, const char* key, float defaultValue) const
{
    char text[kNumberText];
    ReadText(*this, section, key, text);
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || !IsBlankFrom(end) || !std::isfinite(value)) return defaultValue;
    return value;
}

void CSettingsLocation::WriteString(const char* section, const char* key, const char* text) const
{
    IniWriteString(m_File, section, key, text);
}

void CSettingsLocation::WriteInt(const char* section, const char* key, int value) const
{
    IniWriteInt(m_File, section, key, value);
}

void CSettingsLocation::WriteFloat(const char* section, const char* key, float value) const
{
    IniWriteFloat(m_File, section, key, value);
}
