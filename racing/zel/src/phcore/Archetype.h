#pragma once
// phArchetype: the shared description of a kind of physics object: its collision bound, the
// masks saying what it is (TypeFlags) and what it collides with (IncludeFlags), and for the
// richer kinds its mass properties (phArchetypePhys, "PHYS") and damping (phArchetypeDamp,
// "DAMP"). Many instances point to one archetype. Archetypes are reference counted with their
// bounds under one engine-wide switch (off at start).
//
// Archetype file (text, extension "phys"):
//   version: 100
//   type: BASE|PHYS|DAMP
//   [boundsource: file <name> | local { <bound file text> }] [TypeFlags: <i>] [IncludeFlags: <i>]
//   PHYS, DAMP: [mass: <f> | density: <f>] [angInertia: <v> | inertiaBox: <v> | inertiaScale: <f>]
//               [gravityFactor: <f>]
//   DAMP: [damping { [linearC: <v>] [linearV: <v>] [linearV2: <v>] [angularC: <v>] [angularV: <v>]
//         [angularV2: <v>] }]
// Keys are optional and looked for only at their place. Densities are relative to water
// (mass = volume x density x 1000). Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class datAsciiTokenizer;
class phBound;

// Engine-wide archetype settings; the game changes them once before it creates any archetype.
struct phArchetypeSettings {
    static constexpr std::uint32_t kDefaultTypeFlags = 0x90;
    static constexpr std::uint32_t kDefaultIncludeFlags = 0x1F;
    static float density;          // 0.3
    static float gravityFactor;    // 1.0
    static char  folder[64];       // "bound"
    static void  SetFolder(const char* name);
};

class phArchetype {
public:
    enum Kind { kBase = 0, kPhys = 1, kDamp = 2 };

    phArchetype() = default;
    virtual ~phArchetype();
    phArchetype(const phArchetype&) = delete;
    phArchetype& operator=(const phArchetype&) = delete;

    virtual int         GetKind() const { return kBase; }
    virtual const char* GetTypeName() const { return "BASE"; }
    // Reads the kind's keys; a given bound replaces the "boundsource:" key.
    virtual void Load(datAsciiTokenizer& tokenizer, phBound* bound);
    virtual void Save(datAsciiTokenizer& tokenizer) const;
    virtual void Copy(const phArchetype& other);
    phArchetype* Clone() const;
    virtual float          GetMass() const { return 1.0f; }
    virtual float          GetInvMass() const { return 1.0f; }
    virtual const Vector3* GetAngInertia() const;
    virtual const Vector3* GetInvAngInertia() const;
    virtual float          GetGravityFactor() const { return 1.0f; }
    virtual void           SetMass(float) {}
    virtual void           SetAngInertia(const Vector3&) {}
    virtual void           SetGravityFactor(float) {}
    virtual bool           HasDamping() const { return false; }

    void     SetBound(phBound* bound);
    phBound* GetBound() const { return m_bound; }
    void     SetTypeFlag(std::uint32_t mask, bool on);
    void     SetIncludeFlag(std::uint32_t mask, bool on);
    std::uint32_t TypeFlags() const { return m_typeFlags; }
    std::uint32_t IncludeFlags() const { return m_includeFlags; }
    void     Reset();
    void     AddRef();
    // Answers the count left (1 while counting is off); at 0 the archetype deletes itself when
    // asked, else it only drops its bound and masks.
    int      Release(bool deleteAtZero);
    int      RefCount() const { return m_refCount; }
    const char* Name() const { return m_name; }
    void        SetName(const char* name);

    static void         SetRefCounting(bool on);
    static phArchetype* CreateOfKind(int kind);
    // Reads "version:" and "type:"; none (with an error for a wrong version) when either is
    // not one this engine knows.
    static phArchetype* CreateOfType(datAsciiTokenizer& tokenizer);
    // The two steps of CreateOfType, for kinds the engine does not know: reads "version:" and
    // "type:" and the type word (false, with an error, for a wrong version); then the
    // archetype of an engine kind's type name (any case), none for another name.
    static bool         ReadTypeWord(datAsciiTokenizer& tokenizer, char* word, int size);
    static phArchetype* CreateOfTypeName(const char* word);
    static phArchetype* CreateAndLoad(datAsciiTokenizer& tokenizer, phBound* bound);
    // None when the file (folder, name, "phys") does not open.
    static phArchetype* LoadFile(const char* name, phBound* bound, const char* folder);

private:
    phBound*      m_bound = nullptr;  // owned: one reference
    std::uint32_t m_typeFlags = phArchetypeSettings::kDefaultTypeFlags;
    std::uint32_t m_includeFlags = phArchetypeSettings::kDefaultIncludeFlags;
    std::int32_t  m_refCount = 0;
    char*         m_name = nullptr;  // owned
};

class phArchetypePhys : public phArchetype {
public:
    phArchetypePhys();
    int            GetKind() const override { return kPhys; }
    const char*    GetTypeName() const override { return "PHYS"; }
    void           Load(datAsciiTokenizer& tokenizer, phBound* bound) override;
    void           Save(datAsciiTokenizer& tokenizer) const override;
    void           Copy(const phArchetype& other) override;
    float          GetMass() const override { return m_mass; }
    float          GetInvMass() const override { return m_inverseMass; }
    const Vector3* GetAngInertia() const override { return &m_inertia; }
    const Vector3* GetInvAngInertia() const override { return &m_inverseInertia; }
    float          GetGravityFactor() const override { return m_gravityFactor; }
    // A mass of 0 keeps the old inverse.
    void           SetMass(float mass) override;
    // Clamped to a twentieth of the largest moment; a zero moment gets the largest float as inverse.
    void           SetAngInertia(const Vector3& inertia) override;
    void           SetGravityFactor(float factor) override { m_gravityFactor = factor; }

private:
    float   m_mass = 1.0f;
    float   m_inverseMass = 1.0f;
    Vector3 m_inertia{1.0f, 1.0f, 1.0f};
    Vector3 m_inverseInertia{1.0f, 1.0f, 1.0f};
    float   m_gravityFactor;
};

class phArchetypeDamp : public phArchetypePhys {
public:
    enum Term { kLinearC, kLinearV, kLinearV2, kAngularC, kAngularV, kAngularV2, kTermCount };

    int         GetKind() const override { return kDamp; }
    const char* GetTypeName() const override { return "DAMP"; }
    void        Load(datAsciiTokenizer& tokenizer, phBound* bound) override;
    void        Save(datAsciiTokenizer& tokenizer) const override;
    void        Copy(const phArchetype& other) override;
    bool        HasDamping() const override { return true; }

    const Vector3& Damping(Term term) const { return m_damping[term]; }
    bool           IsSet(Term term) const { return m_set[term] != 0; }
    void           SetDamping(Term term, const Vector3& value);

private:
    Vector3      m_damping[kTermCount] = {};
    std::uint8_t m_set[kTermCount] = {};
};
