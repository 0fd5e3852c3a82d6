#pragma once
// vlSurfaceSoundList: per kind of ground surface, the drive, skid and one-shot sample names and
// the skid volume, read once per city from "tune/audio/<kind>.vlSurfaceSoundListEntry". One
// global list, created and destroyed with the city layer; vehicle audio picks a wheel's sample
// from it. A missing file keeps the defaults (no names, skid volume 1). Main thread only.

#include "racing/zel/src/parse/FileIO.h"

class vlSurfaceSoundListEntry : public parFileIO {
public:
    static constexpr int kNameSize = 32;

    void        AddFields(datParser& parser) override;
    const char* GetDirectory() const override { return "tune/audio"; }
    const char* GetClassName() const override { return "vlSurfaceSoundListEntry"; }

    char  DriveSample[kNameSize] = {};
    char  SkidSample[kNameSize] = {};
    float SkidVolume = 1.0f;
    char  OneShotSample[kNameSize] = {};
};

class vlSurfaceSoundList {
public:
    static constexpr int kKindCount = 13;

    // Creates the entries and loads them (no suffix); Destroy deletes them.
    static void Create();
    static void Destroy();
    // Each kind is read from "<kind>_<suffix>" when a suffix is given and that file exists,
    // else from "<kind>"; the entry keeps the kind's name.
    static void Load(const char* suffix);
    // Null for a kind outside 0..12 or while there is no list.
    static const vlSurfaceSoundListEntry* GetEntry(int kind);
    static const char* GetKindName(int kind);
};
