#pragma once
// vlBangerManager: the breakable props of the loaded city, read from its prop file, with the
// prop types that file defines. One global instance (CreateInstance/DestroyInstance).
//
// A prop file, "city/<city>/<city>.prop" (text tokens, in order):
//   prop_count: <n>  fixed_prop_count: <n>  gfx_prop_count: <n>
//   num_prop_types: <n>   then n "prop_template" blocks (see BangerType.h)
//   then the dynamic, fixed and graphics props, each:
//     prop <index> { matrix { <a> <b> <c> <d> } prop_template: <type name> }
// Each type read gets its ".bangerData" from "tune/banger" and one reference from the file.
// A typed prop is made from its type: dynamic props are bangers (statics that break), fixed
// props never break, graphics props are only drawn; each draws its type's model (the city's
// model of the type's name) in the city's passes.
//
// Each frame Update lets the bangers near the first local player's car (within the activation
// distance: 160 with one view, 150 with two, 130 with three, 120 with four or more; beyond it
// when their type is "Far") and the race's own bangers beyond it do their work, and
// DeactivateFarProps returns the pool's sleeping sets and puts the broken props that no player
// is near out of the way, 500 a frame. ResetAll stands every prop again.
//
// A race's own bangers (the race file's) are placed by index after AllocRaceBangers; a name no
// type has makes a new type from the name (with its ".bangerData"). Unload frees them with the
// types they point to.
//
// Bad data: a count outside 0..kMaxProps (or 0..kMaxTypes) stops the load before anything is
// allocated; a refused template is dropped; a prop whose matrix is not a finite rotation, or
// whose type no template defined, stays inert (no type). Numbers that are not finite and files
// that end early end in the tokenizer's fatal report. Main thread only.

#include "racing/vlgame/world/props/Banger.h"
#include "racing/vlgame/world/props/BangerFixed.h"
#include "racing/vlgame/world/props/models/CityPropModels.h"
#include "racing/zel/src/math/Matrix34.h"

#include <memory>
#include <vector>

class datAsciiTokenizer;
class phLevel;
class vlBangerType;
class vlPropModelList;

class vlBangerManager {
public:
    static constexpr int kMaxProps = 65535;   // of each kind
    static constexpr int kMaxTypes = 65535;   // the type count is 16 bits
    static constexpr int kDeactivationsPerFrame = 500;

    struct Counts {
        int dynamic = 0, fixed = 0, gfx = 0;
    };

    static vlBangerManager* CreateInstance();
    static void             DestroyInstance();
    static vlBangerManager* GetInstance();   // may be null

    vlBangerManager();
    ~vlBangerManager();
    vlBangerManager(const vlBangerManager&) = delete;
    vlBangerManager& operator=(const vlBangerManager&) = delete;

    // Reads the prop file of the named city, replacing what was loaded, and places its props in
    // the level (none: they are only read); false (with a report) when it cannot be opened or
    // its counts are refused.
    bool Load(const char* cityName, const vlPropModelList& models, phLevel* level);
    // The same with the city's own prop models, kept until Unload.
    bool Load(const char* cityName, phLevel* level) { return Load(cityName, m_cityModels, level); }
    // Reads one prop file from the tokenizer, replacing what was loaded.
    bool Read(datAsciiTokenizer& tokenizer, const vlPropModelList& models, phLevel* level);
    // Only the three counts of the named city's prop file; false when it cannot be opened or
    // its counts are refused.
    static bool ReadCounts(const char* cityName, Counts& counts);
    // Frees every prop and type, the race bangers included.
    void Unload();

    // Room for the race's bangers (0..kMaxProps, else false with a report), dropping earlier ones.
    bool AllocRaceBangers(int count);
    // The race banger at the index takes the matrix and the type of that name. False (with a
    // report) for an index outside the room or a matrix that is not a rotation.
    bool AddRaceBanger(int index, const Matrix34& matrix, const char* name);
    // Drops the race bangers and their type references.
    void FreeRaceBangers();

    // Once a frame: the bangers near the first local player (see above).
    void Update();
    // Once a frame from the simulator: the pool's sleeping sets go back, and the next 500
    // dynamic props that are broken, not hinged and far from every player are put away.
    void DeactivateFarProps();
    // Every prop whole at its placement, the pool free, the activation distance set from the
    // number of views.
    void ResetAll();
    // The activation distance for that many views.
    static float ActivationDistance(int views);

    // The first type of that name, or null.
    vlBangerType* FindType(const char* name) const;

    int TypeCount() const { return static_cast<int>(m_types.size()); }
    int DynamicCount() const { return m_dynamicCount; }
    int FixedCount() const { return m_fixedCount; }
    int GfxCount() const { return m_gfxCount; }
    int RaceCount() const { return static_cast<int>(m_race.size()); }
    vlBanger&          Dynamic(int i) { return m_dynamic[i]; }
    vlBangerFixed&     Fixed(int i) { return m_fixed[i]; }
    const vlBangerGfx& Gfx(int i) const { return m_gfx[i]; }
    // The race banger at the index; null until it is added.
    vlBanger* Race(int i) const { return m_race[static_cast<std::size_t>(i)].get(); }
    int       DeactivationCursor() const { return m_cursor; }

private:
    void ReadTypes(datAsciiTokenizer& tokenizer, int count, const vlPropModelList& models);
    // One prop block: its matrix and, when the matrix is a rotation, the type it names.
    vlBangerType* ReadProp(datAsciiTokenizer& tokenizer, Matrix34& matrix);
    void UpdateNear(const Vector3& centre);

    std::vector<std::unique_ptr<vlBangerType>> m_types;
    std::unique_ptr<vlBanger[]>      m_dynamic;
    int                              m_dynamicCount = 0;
    std::unique_ptr<vlBangerFixed[]> m_fixed;
    int                              m_fixedCount = 0;
    std::unique_ptr<vlBangerGfx[]>   m_gfx;
    int                              m_gfxCount = 0;
    std::vector<std::unique_ptr<vlBanger>> m_race;
    vlCityPropModels m_cityModels;
    phLevel* m_level = nullptr;   // borrowed: the city's, while the props are placed
    int   m_cursor = 0;
    float m_activationSquared = 160.0f * 160.0f;
};

// True when the matrix's rows a, b, c are finite, of unit length and at right angles, turning
// the right way (a rotation), and its position is finite.
bool vlIsRotationMatrix(const Matrix34& matrix);
