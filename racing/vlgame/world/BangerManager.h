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
//
// A race's own bangers (the race file's) are placed by index after AllocRaceBangers; a name no
// type has makes a new type from the name (with its ".bangerData"). Unload frees them with the
// types they point to.
//
// Bad data: a count outside 0..kMaxProps (or 0..kMaxTypes) stops the load before anything is
// allocated; a refused template is dropped; a prop whose matrix is not a finite rotation, or
// whose type no template defined, stays inert (no type). Numbers that are not finite and files
// that end early end in the tokenizer's fatal report. Main thread only.

#include "racing/zel/src/math/Matrix34.h"

#include <memory>
#include <vector>

class datAsciiTokenizer;
class vlBangerType;
class vlPropModelList;

class vlBangerManager {
public:
    static constexpr int kMaxProps = 65535;   // of each kind
    static constexpr int kMaxTypes = 65535;   // the type count is 16 bits

    struct Counts {
        int dynamic = 0, fixed = 0, gfx = 0;
    };
    // A prop read from the file; an inert one has no type.
    struct Placement {
        Matrix34      matrix;
        vlBangerType* type = nullptr;   // the manager's
    };

    static vlBangerManager* CreateInstance();
    static void             DestroyInstance();
    static vlBangerManager* GetInstance();   // may be null

    vlBangerManager();
    ~vlBangerManager();
    vlBangerManager(const vlBangerManager&) = delete;
    vlBangerManager& operator=(const vlBangerManager&) = delete;

    // Reads the prop file of the named city, replacing what was loaded; false (with a report)
    // when it cannot be opened or its counts are refused.
    bool Load(const char* cityName, const vlPropModelList& models);
    // Reads one prop file from the tokenizer, replacing what was loaded.
    bool Read(datAsciiTokenizer& tokenizer, const vlPropModelList& models);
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

    // The first type of that name, or null.
    vlBangerType* FindType(const char* name) const;

    int TypeCount() const { return static_cast<int>(m_types.size()); }
    const std::vector<Placement>& DynamicProps() const { return m_dynamic; }
    const std::vector<Placement>& FixedProps() const { return m_fixed; }
    const std::vector<Placement>& GfxProps() const { return m_gfx; }
    const std::vector<Placement>& RaceBangers() const { return m_race; }

private:
    void ReadTypes(datAsciiTokenizer& tokenizer, int count, const vlPropModelList& models);
    void ReadProps(datAsciiTokenizer& tokenizer, std::vector<Placement>& props, int count);

    std::vector<std::unique_ptr<vlBangerType>> m_types;
    std::vector<Placement> m_dynamic;
    std::vector<Placement> m_fixed;
    std::vector<Placement> m_gfx;
    std::vector<Placement> m_race;
};

// True when the matrix's rows a, b, c are finite, of unit length and at right angles, turning
// the right way (a rotation), and its position is finite.
bool vlIsRotationMatrix(const Matrix34& matrix);
