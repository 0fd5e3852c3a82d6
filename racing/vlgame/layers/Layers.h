#pragma once
// The nine layer kinds by name. The city layer builds the city and its physics world; the cpvs,
// conditions, ambients and race layers load what a race adds to it. The movie, front-end,
// race-editor and car-viewer layers create what the main loop drives in their states. What
// belongs to subsystems still to come is named through the world services' stand-ins.
// Main thread only.

#include "racing/vlgame/layers/Layer.h"
#include "racing/vlgame/services/ResourceLoader.h"

#include <cstdint>

class gfxTexture;
class txtFontTex;

class datResourceHeader;
class phInst;
class vlLevelSimple;
class vlSimulator;
class vlFeHUB;
class zipFile;

struct vlOctreeLimits {
    // The largest count a city's "bndmax" file may give.
    static constexpr int kMax = 1 << 22;
    int vertices = 0;
    int polygons = 0;
    int edges = 0;
};

class vlLayerCity : public vlLayer {
public:
    // Object limits beyond the city's own props.
    static constexpr int kExtraFixed = 10, kExtraStatic = 326, kActive = 96, kInactive = 512;
    static constexpr int kArchetypeCapacity = 400;

    ~vlLayerCity() override;
    const char* GetName() const override { return "city"; }
    void        Load() override;
    void        Unload() override;
    void        Reload() override;

    // Reads "bound/<city>.bndmax"; a missing file is an error and leaves the limits at 0.
    static vlOctreeLimits LoadOctreeLimits(const char* city);
    void                  InitPhys();

    vlLevelSimple* Level() const { return m_level; }
    phInst*        CityInstance() const { return m_cityInstance; }
    phInst*        QuadInstance() const { return m_quadInstance; }
    bool           HasTextureArchive() const { return m_textureArchive != nullptr; }

private:
    void ReleasePhysics();

    vlResourceBlock m_cityResources;
    vlResourceBlock m_textureResources;
    vlLevelSimple*  m_level = nullptr;  // owned
    vlSimulator*    m_simulator = nullptr;  // owned
    phInst*         m_cityInstance = nullptr;  // owned
    phInst*         m_quadInstance = nullptr;  // owned
    zipFile*        m_textureArchive = nullptr;  // owned
    bool            m_impactBank = false;   // the city's impact sounds were loaded
};

// The city's per-vertex colours for the time of day and weather, read from a zip file on the
// local disk; its reload does nothing.
class vlLayerCpvs : public vlLayer {
public:
    // The per-vertex colour buffer reserved while the layer is loaded.
    static constexpr std::uint32_t kColourBufferBytes = 4727936;

    const char* GetName() const override { return "cpvs"; }
    void        Load() override;
    void        Unload() override;
    void        Reload() override {}

    // Serves the archive in memory as the current file device while the city level reads its
    // colours. The archive's directory is checked against the buffer before anything is read
    // through it; a damaged one is reported and leaves the default colours (false).
    static bool LoadColours(const std::uint8_t* bytes, std::uint32_t size, const char* city);
};

class vlLayerConditions : public vlLayer {
public:
    const char* GetName() const override { return "conditions"; }
    void        Load() override;
    void        Unload() override;

private:
    vlResourceBlock m_resources;
};

class vlLayerAmbients : public vlLayer {
public:
    const char* GetName() const override { return "ambients"; }
    void        Load() override;
    void        Unload() override;

    // The ambients resource's name for the loaded race.
    static void ResourceName(char* out, int size);

private:
    vlResourceBlock m_resources;
    gfxTexture*     m_smoke = nullptr;   // owned: one reference to the smoke particles' texture while loaded
    bool            m_soundBank = false; // the city's ambient sounds were loaded
};

class vlLayerRace : public vlLayer {
public:
    const char* GetName() const override { return "race"; }
    void        Load() override;
    void        Unload() override;

    static constexpr int kFontCount = 4;

private:
    void LoadResources();

    vlResourceBlock m_resources;
    txtFontTex*     m_fonts[kFontCount] = {};   // owned: one reference to each race font while loaded
};

// Plays the race configuration's movie; a movie that cannot start ends at once (the
// end-of-movie request goes on to whatever follows it).
class vlLayerMovie : public vlLayer {
public:
    const char* GetName() const override { return "movie"; }
    void        Load() override;
    void        Unload() override;
};

// The menus: the front-end hub with its texts and sounds and, when the loaded race asks for
// prepared resources (and the option noferesources is off), the front end's resource file,
// held until the unload. Without that file the front end reads its files one by one.
class vlLayerFrontend : public vlLayer {
public:
    ~vlLayerFrontend() override;
    const char* GetName() const override { return "frontend"; }
    void        Load() override;
    void        Unload() override;

    vlFeHUB*           GetHub() const { return m_hub; }
    datResourceHeader* GetResources() const { return m_resources; }

private:
    vlFeHUB*           m_hub = nullptr;  // owned
    datResourceHeader* m_resources = nullptr;  // owned
};

// The race editor with its texts and the "ui" sound bank.
class vlLayerRaceEditor : public vlLayer {
public:
    const char* GetName() const override { return "race editor"; }
    void        Load() override;
    void        Unload() override;
};

class vlLayerCarViewer : public vlLayer {
public:
    const char* GetName() const override { return "carviewer"; }
    void        Load() override;
    void        Unload() override;
};
