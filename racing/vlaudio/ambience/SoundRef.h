#pragma once
// vlSoundRef: a named ambience of the city level placed at one or more points; each point
// becomes a sphere of one sound area whose sounds and radii come from the "sndDat" file
// "<city folder>\<name>". vlSoundRefList: the level's sound references, updated every frame.
//
// Block in the level file (read by the city layer, which hands its tokenizer over):
//   sound_ref <name> { numBounds: <n> bounds: x y z w ... }
// "numBounds:" is optional (1); each of the n "bounds:" records gives a sphere centre (w is
// read and not used). A malformed block stops the game through the tokenizer's fatal report.
// A name that is not a plain file name (a folder separator, ":" or "..") names no file, so its
// reference keeps no area, as does one without a "sndDat" file. The area plays in the
// "Ambient Effects" group; its "Sequence:" sounds are kept loaded while it lives.
// Owned by the city level; main thread only; `UpdateAll` allocates nothing. The list keeps its
// areas' spheres side by side, copied at load (an area's spheres are fixed once read), and
// remembers which areas wait unheard to loop, so that such an area costs UpdateAll a hearing
// test over that flat array; its areas are updated and stopped through the list only.

#include "racing/vlaudio/ambience/SoundFxArea.h"

#include <memory>
#include <string>
#include <vector>

class datAsciiTokenizer;

class vlSoundRef {
public:
    static constexpr int kNameSize = 256;
    static constexpr int kMaxBounds = vlSoundFxAreaControl::kMaxSpheres;

    vlSoundRef() = default;
    ~vlSoundRef();
    vlSoundRef(const vlSoundRef&) = delete;
    vlSoundRef& operator=(const vlSoundRef&) = delete;

    void Read(datAsciiTokenizer& tokens, const char* folder);

    const std::string& GetName() const { return m_name; }
    const std::string& GetDataPath() const { return m_dataPath; }
    int                GetBoundCount() const { return static_cast<int>(m_bounds.size()); }
    vlSoundFxArea*     GetArea() const { return m_area.get(); }

private:
    struct Bound {
        float x, y, z, w;
    };

    std::string                    m_name;
    std::string                    m_dataPath;
    std::vector<Bound>             m_bounds;
    std::unique_ptr<vlSoundFxArea> m_area;
};

class vlSoundRefList {
public:
    static constexpr int kMaxRefs = 65535;

    // Reads `count` sound references (only while the sound system exists).
    void Load(datAsciiTokenizer& tokens, const char* folder, int count);
    void StopAll();
    void UpdateAll();

    int               GetCount() const { return static_cast<int>(m_refs.size()); }
    const vlSoundRef& GetRef(int index) const { return *m_refs[static_cast<std::size_t>(index)]; }

private:
    // One area as UpdateAll sees it: its spheres in m_spheres and whether it waits unheard.
    struct AreaEntry {
        vlSoundFxArea* area;
        std::size_t    firstSphere;
        std::size_t    sphereCount;
        bool           waitsUnheard;
    };

    std::vector<std::unique_ptr<vlSoundRef>>    m_refs;
    std::vector<AreaEntry>                      m_areas;
    std::vector<vlSoundFxAreaControl::Sphere>   m_spheres;
};
