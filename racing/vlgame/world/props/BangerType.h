#pragma once
// vlBangerType: one kind of breakable prop: its name (also its model's, animation's and
// archetype's), its animation, the parts it falls apart into, its particle emitters and sparks,
// its pane of glass, its hinge and its sounds. Types are read from the "prop_template" blocks of
// the city's prop file (ReadTemplate) or made from a bare name for race bangers (InitFromName),
// then given their sounds by LoadData.
//
// A prop template (text tokens, in order; [ ] optional):
//   prop_template <name> {
//     animation: <0|1>
//     numparts: <n>   then n times:  part <index> { name: <part name> offset: <x y z> }
//     [constraint { [translationDOF: <n> translationDir: <x y z>]
//                   [rotationDOF: <n> rotationDir: <x y z> [rotationLim: <f>] [rotationRestore: <f>]] }]
//     [FixedObject: <byte>] [Obstacle: <byte>] [GfxOnly: <byte>] [Drivable: <byte>] [Far: <byte>]
//   }
// The type's model and each plain part's are the city's models of their names, when it has them.
// A part named "<type>_particle_explosion" or "<type>_particle_spark" makes the type explode or
// spark; another "<type>_particle..." part is an emitter when the city has its model
// "<part>_0"; "<type>_glass..." is the type's pane, built from that model's vertices (at most its
// first 4096); any other part is a plain part that breaks off.
//
// Bad data: more than 8 emitters, a negative limit or restore strength, or a name with a folder
// part refuses the type (ReadTemplate answers false with a report naming the file and line,
// after reading the block to its end); a part count outside 0..127 refuses it at once (the
// block cannot be skipped then). A flag outside 0..255 is reported and left 0. Numbers that are
// not finite end in the tokenizer's fatal report. Names are cut to their fields. Main thread
// only.

#include "racing/vlgame/world/props/Banger.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class crAnimation;
class datAsciiTokenizer;
class gfxGeometry;
class gfxModel;
class gfxTexture;
class vlImpactSoundFx;
class vlPropModelList;
class vlSoundFx3D;
class vlSpawnRule;

class vlBangerType {
public:
    static constexpr int kNameSize = 256;       // a type name of up to 255 characters
    static constexpr int kPartNameSize = 64;    // a part name of up to 63 characters
    static constexpr int kMaxPlainParts = 127;  // the count is a signed byte
    static constexpr int kMaxParticleParts = 8;
    enum Flags : std::uint32_t { kSparks = 1, kParticleExplosion = 2, kGlass = 4 };
    enum LockPitch : std::uint32_t { kLockBreak = 1, kLockImpact = 2, kLockBump = 4 };
    static constexpr float kRotationLimit = 1.5707964f;        // a constraint block without a limit
    static constexpr float kDefaultRotationLimit = 1.5079645f; // a missing rotation group
    static constexpr float kRotationRestore = 4.0f;

    struct PlainPart {
        std::string     name;
        Vector3         offset{0.0f, 0.0f, 0.0f};
        const gfxModel* model = nullptr;   // borrowed: the city's; null when it has none
    };
    struct ParticlePart {
        gfxModel*    model = nullptr;     // borrowed: the city's
        gfxGeometry* geometry = nullptr;  // the model's first
        Vector3      offset{0.0f, 0.0f, 0.0f};
        vlSpawnRule* rule = nullptr;      // one reference; null when its tune file is missing
    };
    struct Constraint {
        bool    present = false;
        int     translationDof = 3;
        Vector3 translationAxis{0.0f, 1.0f, 0.0f};
        int     rotationDof = 3;
        Vector3 rotationAxis{0.0f, 1.0f, 0.0f};
        float   rotationLimit = kRotationLimit;
        Vector3 secondAxis{0.0f, 0.0f, 0.0f};
        Vector3 thirdAxis{0.0f, 0.0f, 0.0f};
        float   rotationRestore = kRotationRestore;
    };

    vlBangerType();
    ~vlBangerType();
    vlBangerType(const vlBangerType&) = delete;
    vlBangerType& operator=(const vlBangerType&) = delete;

    // Reads one "prop_template" block; false (with a report) refuses the type.
    bool ReadTemplate(datAsciiTokenizer& tokenizer, const vlPropModelList& models);
    // A race banger's type: the name, its model and its animation when they load, the default
    // hinge axes.
    void InitFromName(const char* name, const vlPropModelList& models);
    // Reads "<folder>/<subfolder>/<name>.bangerData" when it exists: the animation speed and the
    // break, impact, bump and spark (or particle) sounds. A name with a folder part reads nothing.
    void LoadData(const char* folder, const char* subfolder);

    const char*  GetName() const { return m_name.c_str(); }
    // The city's model of the type's name, drawn for its props; null when the city has none.
    const gfxModel* GetModel() const { return m_model; }
    bool         IsAnimated() const { return m_animated; }
    crAnimation* GetAnimation() const { return m_animation; }
    float        defaultAnimSpeed = 1.0f;
    int          PlainPartCount() const { return static_cast<int>(m_plainParts.size()); }
    const PlainPart&    GetPlainPart(int i) const { return m_plainParts[i]; }
    int                 ParticlePartCount() const { return m_particleCount; }
    const ParticlePart& GetParticlePart(int i) const { return m_particleParts[i]; }
    const Constraint&   GetConstraint() const { return m_constraint; }
    std::uint32_t       GetFlags() const { return m_flags; }
    std::uint32_t       GetLockPitch() const { return m_lockPitch; }
    vlSpawnRule*        GetSparkRule() const { return m_sparkRule; }
    // The pane of a glass type (null otherwise).
    const vlBangerGlass* GetGlass() const { return (m_flags & kGlass) != 0 ? &m_glass : nullptr; }
    vlSoundFx3D*     BreakSound() const { return m_breakSound.get(); }
    vlImpactSoundFx* ImpactSound() const { return m_impactSound.get(); }
    vlImpactSoundFx* BumpSound() const { return m_bumpSound.get(); }
    vlSoundFx3D*     SparkSound() const { return m_sparkSound.get(); }

    // Placed props and prop-file entries that use the type.
    std::uint16_t references = 0;
    std::uint8_t  fixedObject = 0, obstacle = 0, gfxOnly = 0, drivable = 0, far = 0;

private:
    // Each answers what refuses the type, or null.
    const char* ReadPart(datAsciiTokenizer& tokenizer, const vlPropModelList& models);
    void AddParticlePart(const char* partName, const char* suffix, const Vector3& offset,
                         const vlPropModelList& models);
    void AddGlass(const char* partName, const vlPropModelList& models);
    const char* ReadConstraint(datAsciiTokenizer& tokenizer);
    void ReadFlag(datAsciiTokenizer& tokenizer, const char* key, std::uint8_t& flag);
    void LoadAnimation();

    std::string  m_name;
    const gfxModel* m_model = nullptr;    // borrowed: the city's
    bool         m_animated = false;
    crAnimation* m_animation = nullptr;   // one reference
    std::vector<PlainPart> m_plainParts;
    ParticlePart m_particleParts[kMaxParticleParts];
    int          m_particleCount = 0;
    Constraint   m_constraint;
    std::unique_ptr<vlSoundFx3D>     m_breakSound;
    std::unique_ptr<vlImpactSoundFx> m_impactSound;
    std::unique_ptr<vlImpactSoundFx> m_bumpSound;
    std::unique_ptr<vlSoundFx3D>     m_sparkSound;   // also the particle sound
    std::uint32_t m_lockPitch = 0;
    vlSpawnRule*  m_sparkRule = nullptr;   // one reference
    std::uint32_t m_flags = 0;
    vlBangerGlass m_glass;
    gfxTexture*   m_glassTexture = nullptr;   // one reference, the pane's
};

// The pane of a glass part from its model's vertices (in the prop's frame): centred on their
// mean, facing -z along the normal of the first three, as wide and high as they reach. False for
// fewer than three vertices or a degenerate or non-finite set.
bool vlGlassPaneFromVertices(const Vector3* vertices, int count, vlBangerGlass& pane);

// Makes a loaded prop animation continuous: a rotation triple whose first value jumps by more
// than a quarter of the 16-bit range from the frame before is moved to the other side.
void vlMakeAnimationContinuous(crAnimation& animation);
