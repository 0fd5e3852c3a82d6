#pragma once
// The least form of the city world that the city and ambients layers load (the city level with
// its extents, its prop counts, the rail network and the world
// pickups), read from one text file per city; see README.md for the format. The city has no
// occluders. Main thread only.

#include "racing/vlaudio/ambience/SoundRef.h"
#include "racing/vlgame/world/obstacles/ObstacleGrid.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/zel/src/math/Vector.h"

class datAsciiTokenizer;
class gfxModel;
class vlCullList;

// A city light: where it stands, its colour (red, green, blue, 0 to 1), how bright it is and how
// far it reaches (metres; it lights nothing beyond).
struct vlCityLight {
    static constexpr float kDefaultRadius = 30.0f;

    Vector3 position;
    float   colour[3];
    float   intensity = 1.0f;
    float   radius = kDefaultRadius;
};

struct vlCityWorldFile {
    static constexpr int   kModelNameSize = 32;
    // The widest city side whose room grid still fits the level's 16-bit room numbers.
    static constexpr float kMaxSide = 12000.0f;
    // How far from the origin a city may lie: the level numbers its rooms from the origin in
    // 16 bits (32767 rooms of 50 m each way).
    static constexpr float kMaxReach = 1.0e6f;
    static constexpr int   kMaxCount = 65535;

    Vector3 worldMin{-100.0f, -50.0f, -100.0f};
    Vector3 worldMax{100.0f, 50.0f, 100.0f};
    Vector3 carStart{0.0f, 2.0f, 0.0f};
    int     fixedProps = 0;
    int     staticProps = 0;
    int     rails = 0;
    int     pickups = 0;
    // The city's drawn model ("model/<name>"), none when empty.
    char    model[kModelNameSize] = {};

    // Reads the file's words in order; a value out of its range is reported and the default
    // kept. Malformed numbers end the program through the tokenizer.
    void Read(datAsciiTokenizer& tokenizer);
};

// The city level: the city's extents and start, loaded by name ("city/<name>/<name>.world").
class vlCityLevel {
public:
    static constexpr int kMaxHoods = 256;   // a road names its hood in a byte

    vlCityLevel() = default;
    ~vlCityLevel();
    vlCityLevel(const vlCityLevel&) = delete;
    vlCityLevel& operator=(const vlCityLevel&) = delete;

    static vlCityLevel* Create();
    static void         Destroy();
    static vlCityLevel* GetInstance();

    // A missing file is a warning; the defaults stay. The world's model is loaded with it (a
    // missing model is reported by the model loader and the city draws nothing). After the world's words, an optional
    // "hoods: <n>" is followed by the n hood names (roads name their hood by its place, at
    // most 256), and an optional "soundRefs: <n>" by n sound reference blocks (ambience of the
    // city folder).
    // The road network comes from
    // "city/<name>/<name>.roads" when the city has one, else it stays empty; the router is
    // built over it.
    void Load(const char* city);

    // Reads the per-vertex colours ("<city>.cpv") through the current file device; without them
    // the city keeps its default colours.
    void LoadVertexColours(const char* city);
    void DropVertexColours() { m_coloursFromFile = false; }
    bool HasVertexColours() const { return m_coloursFromFile; }

    const vlCityWorldFile& World() const { return m_world; }
    // Draws the city's model where it stands, lit, under the current view.
    void Draw() const;
    bool HasModel() const { return m_model != nullptr; }
    aiRailNetwork&         Roads() { return m_roads; }
    const aiRouter&        Router() const { return m_router; }
    aiObstacleGrid&        Obstacles() { return m_obstacles; }
    vlSoundRefList&        SoundRefs() { return m_soundRefs; }
    const std::vector<std::string>& Hoods() const { return m_hoods; }
    // The hood of the road under a point, -1 when it is on no road.
    int HoodAt(const Vector3& point) const;

    // A light that an effect hands the city for this frame (a tracer). The city's lighting does
    // not take dynamic lights yet: it only counts them.
    void AddDynamicLight(const Vector3& position, const float colour[4], float strength, int kind);
    int  DynamicLightCount() const { return m_dynamicLights; }

    // The city's lights (the least form keeps a flat table and scans it). A light beyond the
    // table's kMaxLights is reported and dropped.
    static constexpr int kMaxLights = 512;
    void AddLight(const vlCityLight& light);
    void ClearLights() { m_lightCount = 0; }
    // Fills `count` slots with the lights nearest to `point`, nearest first; unfilled slots are
    // null.
    void FindNearestLights(const Vector3& point, const vlCityLight** out, int count) const;
    // The light colour at `point`: the mean colour of the `count` nearest lights (at most 16);
    // white when the city has none.
    Vector3 GetLightColor(const Vector3& point, int count) const;
    bool    HasLights() const { return m_lightCount > 0; }

    // The city's light level, which scales what its lights give the sprays of breakable props;
    // at the default a white light of intensity 1 fully lights a point at its centre.
    static constexpr float kDefaultLightLevel = 1.0f / (1.4f * 0.02f);
    float LightLevel() const { return m_lightLevel; }
    void  SetLightLevel(float level) { m_lightLevel = level; }
    // Whether the city's glow effect is on (off until something turns it on); sprays are
    // thinner while it is.
    bool GlowOn() const { return m_glow; }
    void SetGlow(bool on) { m_glow = on; }

    // The city's cull lists, ordered by ascending sort key (a new list after the last of equal
    // key); borrowed: a list removes itself when destroyed.
    void InsertCullList(vlCullList& list);
    void RemoveCullList(vlCullList& list);
    // Draws the attached objects of every enabled list that draws in `pass` (a bit of the lists'
    // pass flags), bracketed by each list's begin and end of pass.
    void DrawCullLists(int pass);
    vlCullList* FirstCullList() const { return m_cullLists; }

private:
    vlCityWorldFile m_world;
    gfxModel*       m_model = nullptr;   // one reference, from the world's model name
    aiRailNetwork   m_roads;
    aiRouter        m_router;   // over m_roads, built when they load
    aiObstacleGrid  m_obstacles;   // over the router's bounds
    vlSoundRefList  m_soundRefs;
    std::vector<std::string> m_hoods;
    bool            m_coloursFromFile = false;
    int             m_dynamicLights = 0;
    vlCityLight     m_lights[kMaxLights];
    int             m_lightCount = 0;
    float           m_lightLevel = kDefaultLightLevel;
    bool            m_glow = false;
    vlCullList*     m_cullLists = nullptr;
};
