#pragma once
// CSettingsLocation: an INI file and a section in it, through which options read and write their
// settings. The game's settings location starts as ".\Config.INI", section "Options", and takes
// the game's own settings file at start-up; ".\Servers.txt" has a location of its own.
//
// Numbers are checked where read: a value that is not wholly a number (or, for floats, NaN or
// an infinity) reads as the default. Texts are cut to 255 characters. Main thread only.

#include <cstddef>

class CSettingsLocation {
public:
    static constexpr std::size_t kTextSize = 256;

    // Constant-initialised, so a location made at namespace scope is ready before any code runs.
    constexpr CSettingsLocation(const char* file, const char* section) : m_File{}, m_Section{}
    {
        Copy(m_File, file);
        Copy(m_Section, section);
    }

    void Set(const char* file, const char* section);
    void SetFile(const char* file);

    const char* GetFile() const { return m_File; }
    const char* GetSection() const { return m_Section; }

    // The buffer's text is the default and receives the value (at most size - 1 characters).
    void  GetString(const char* section, const char* key, char* buffer, std::size_t size) const;
    int   GetInt(const char* section, const char* key, int defaultValue) const;
    float GetFloat(const char* section, const char* key, float defaultValue) const;
    void  WriteString(const char* section, const char* key, const char* text) const;
    void  WriteInt(const char* section, const char* key, int value) const;
    void  WriteFloat(const char* section, const char* key, float value) const;

    char m_File[kTextSize];
    char m_Section[kTextSize];

private:
    static constexpr void Copy(char (&to)[kTextSize], const char* text)
    {
        std::size_t i = 0;
        for (; text && text[i] != '\0' && i + 1 < kTextSize; ++i) to[i] = text[i];
        to[i] = '\0';
    }
};

// The game's settings location (file ".\Config.INI", section "Options", until start-up names
// the game's own file). ConfigFileName and ConfigSection (OptionsServices.h) are its two texts.
extern CSettingsLocation g_GameSettings;
