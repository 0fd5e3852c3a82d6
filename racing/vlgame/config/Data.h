#pragma once
// vlData: stores identifiers given by name into a race configuration. A name that is not in its
// table (or a hood the configuration's city does not have) is fatal. Main thread only.

class vlRaceConfig;

class vlData {
public:
    static void SetCity(vlRaceConfig& config, const char* name);
    static void SetTOD(vlRaceConfig& config, const char* name);
    static void SetWeather(vlRaceConfig& config, const char* name);
    static void SetRaceType(vlRaceConfig& config, const char* name);
    static void SetWeaponMode(vlRaceConfig& config, const char* name);
    static void SetMultiplayerTeamMode(vlRaceConfig& config, const char* name);
    static void SetLayout(vlRaceConfig& config, const char* name);
    static void SetHoodEnabled(vlRaceConfig& config, const char* name, bool on);
};
