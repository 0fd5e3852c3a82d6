/*
 * Builds physics archetypes from text, writes them back and copies them, in three layers: flags,
 * name and bound in the base, then mass, inertia and gravity, then damping. Reading starts with a
 * version and a type word, which choose the class; its virtual Load then runs the layers from the
 * base upwards. The order matters, because mass can be derived from the bound and inertia from
 * both. Archetypes and their bounds are counted by reference, and the counts change only while the
 * global switch is on.
 */
#include "racing/zel/src/phcore/Archetype.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phcore/numerics/MassProperties.h"

// Load multiplies densities by 1000, so a bound of volume 2 without its own mass or density gets 2
// * 0.3 * 1000 = 600.
float phArchetypeSettings::density = 0.3f;
float phArchetypeSettings::gravityFactor = 1.0f;
char  phArchetypeSettings::folder[64] = "bound";

void phArchetypeSettings::SetFolder(const char* name)
{
    // Longer names are cut to 63 characters plus the terminator. The fixed format keeps a percent
    // sign in the name from being read as a conversion.
    std::snprintf(folder, sizeof folder, "%s", name);
}

namespace {
constexpr int   kWordSize = 128;
// The largest finite float, used as the inverse of a zero inertia so that no infinity arises.
constexpr float kHuge = 3.4028235e38f;
const Vector3   kUnit{1.0f, 1.0f, 1.0f};
// Indexed by Term, so the order must match that enum. It is also the order in which Load expects
// the keys.
const char* const kDampingKeys[phArchetypeDamp::kTermCount] = {"linearC:",  "linearV:",  "linearV2:",
                                                               "angularC:", "angularV:", "angularV2:"};

// The bounds scale with the reference: 0.3 with 0.99 and 1.01 accepts 0.297 to 0.303. A zero
// reference accepts only zero, and a negative one accepts nothing with these factors, so the value
// is then written out.
bool Within(float value, float reference, float low, float high)
{
    return value >= reference * low && value <= reference * high;
}
}   // namespace

void phArchetype::SetRefCounting(bool on) { phSetRefCounting(on); }

phArchetype::~phArchetype()
{
    SetBound(nullptr);
    delete[] m_name;
}

// The base stores no inertia and answers with ones, which is also what a phArchetypePhys receives
// when it copies from a base archetype.
const Vector3* phArchetype::GetAngInertia() const { return &kUnit; }
const Vector3* phArchetype::GetInvAngInertia() const { return &kUnit; }

void phArchetype::SetBound(phBound* bound)
{
    // The new bound is counted before the old one is released. If both are the same object, the
    // reverse order could delete it in between. Null just lets the old bound go.
    if (bound)
        bound->AddRef();
    if (m_bound)
        m_bound->Release(true);
    m_bound = bound;
}

void phArchetype::SetTypeFlag(std::uint32_t mask, bool on)
{
    m_typeFlags = on ? (m_typeFlags | mask) : (m_typeFlags & ~mask);
}

void phArchetype::SetIncludeFlag(std::uint32_t mask, bool on)
{
    m_includeFlags = on ? (m_includeFlags | mask) : (m_includeFlags & ~mask);
}

// Lets go of the bound and restores the default flags; the name is kept.
void phArchetype::Reset()
{
    SetBound(nullptr);
    m_typeFlags = phArchetypeSettings::kDefaultTypeFlags;
    m_includeFlags = phArchetypeSettings::kDefaultIncludeFlags;
}

void phArchetype::AddRef()
{
    if (phRefCountingOn())
        ++m_refCount;
}

int phArchetype::Release(bool deleteAtZero)
{
    // With counting off the answer is 1, so a caller never takes the object for deleted.
    if (!phRefCountingOn())
        return 1;
    if (--m_refCount != 0)
        return m_refCount;
    // Without deletion the object survives for its owner, emptied by Reset, and the result is 0 in
    // both cases.
    if (deleteAtZero)
        delete this;
    else
        Reset();
    return 0;
}

void phArchetype::SetName(const char* name)
{
    delete[] m_name;
    m_name = nullptr;
    if (!name)
        return;
    const std::size_t length = std::strlen(name);
    // The archetype owns this copy, and the destructor frees it. A null name leaves none.
    m_name = new char[length + 1];
    std::memcpy(m_name, name, length + 1);
}

// A bound passed in takes precedence, and no boundsource is looked for then. Otherwise the source
// is a named file, a block in braces, or, without the keyword, the tokenizer's own name. Both flag
// words are optional but must come in this order.
void phArchetype::Load(datAsciiTokenizer& tokenizer, phBound* bound)
{
    if (bound) {
        SetBound(bound);
    } else if (tokenizer.CheckToken("boundsource:", true)) {
        char word[kWordSize];
        tokenizer.GetToken(word, sizeof word);
        if (strcasecmp(word, "file") == 0) {
            char name[kWordSize];
            tokenizer.GetToken(name, sizeof name);
            SetBound(phBoundFile::Load(name));
        } else if (strcasecmp(word, "local") == 0) {
            tokenizer.MatchToken("{");
            phBound* local = phBoundFile::Load(tokenizer);
            tokenizer.MatchToken("}");
            SetBound(local);
        } else {
            coreFatalf("phArchetype:Load - boundsource unknown, '%s'", word);
            return;
        }
    } else {
        // LoadFile names its tokenizer after the archetype, so an archetype without a source takes
        // the bound of the same name.
        SetBound(phBoundFile::Load(tokenizer.GetName()));
    }
    if (tokenizer.CheckIToken("TypeFlags:", true))
        m_typeFlags = static_cast<std::uint32_t>(tokenizer.GetInt());
    if (tokenizer.CheckIToken("IncludeFlags:", true))
        m_includeFlags = static_cast<std::uint32_t>(tokenizer.GetInt());
}

void phArchetype::Save(datAsciiTokenizer& tokenizer) const
{
    // Written as a signed number and cast back in Load, so flags with the top bit set survive as a
    // negative value.
    if (m_typeFlags != phArchetypeSettings::kDefaultTypeFlags)
        tokenizer.PutFormatted("\nTypeFlags: %d ", static_cast<int>(m_typeFlags));
    if (m_includeFlags != phArchetypeSettings::kDefaultIncludeFlags)
        tokenizer.PutFormatted("\nIncludeFlags: %d ", static_cast<int>(m_includeFlags));
}

void phArchetype::Copy(const phArchetype& other)
{
    m_typeFlags = other.m_typeFlags;
    m_includeFlags = other.m_includeFlags;
    SetName(other.m_name);
    m_refCount = 0;
    // If both sides have a bound, the contents go into the one already held, and anyone sharing it
    // sees the change. If only the source has one, it is cloned; if the source has none, the
    // current bound stays.
    if (m_bound) {
        if (other.m_bound)
            m_bound->Copy(*other.m_bound);
    } else if (other.m_bound) {
        phBound* clone = other.m_bound->Clone();
        SetBound(clone);
    }
}

phArchetype* phArchetype::Clone() const
{
    // The virtual GetKind selects the class and the virtual Copy fills it. A new derived kind
    // needs a case in CreateOfKind, or this pointer is null.
    phArchetype* clone = CreateOfKind(GetKind());
    clone->Copy(*this);
    return clone;
}

phArchetype* phArchetype::CreateOfKind(int kind)
{
    switch (kind) {
    case kBase: return new phArchetype;
    case kPhys: return new phArchetypePhys;
    case kDamp: return new phArchetypeDamp;
    default: return nullptr;
    }
}

bool phArchetype::ReadTypeWord(datAsciiTokenizer& tokenizer, char* word, int size)
{
    const int version = tokenizer.MatchInt("version:");
    // Only version 100 is accepted; on any other, word is left unwritten and callers must not read
    // it.
    if (version != 100) {
        coreErrorf("phArchetype:CreateOfType - unknown version number, %d", version);
        return false;
    }
    tokenizer.MatchToken("type:");
    tokenizer.GetToken(word, size);
    return true;
}

phArchetype* phArchetype::CreateOfTypeName(const char* word)
{
    for (int kind = kBase; kind <= kDamp; ++kind) {
        // Indexed by kind, so the entries must follow the numbering of kBase, kPhys and kDamp.
        // Upper and lower case are treated alike.
        static const char* const names[] = {"BASE", "PHYS", "DAMP"};
        if (strcasecmp(word, names[kind]) == 0)
            return CreateOfKind(kind);
    }
    return nullptr;
}

phArchetype* phArchetype::CreateOfType(datAsciiTokenizer& tokenizer)
{
    char word[kWordSize];
    return ReadTypeWord(tokenizer, word, sizeof word) ? CreateOfTypeName(word) : nullptr;
}

phArchetype* phArchetype::CreateAndLoad(datAsciiTokenizer& tokenizer, phBound* bound)
{
    phArchetype* archetype = CreateOfType(tokenizer);
    // An unknown type or version gives null, and the bound passed in is then not taken up.
    if (archetype)
        archetype->Load(tokenizer, bound);
    return archetype;
}

phArchetype* phArchetype::LoadFile(const char* name, phBound* bound, const char* folder)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    if (!assets)
        return nullptr;
    Stream* stream = assets->Open(folder, name, "phys");
    if (!stream)
        return nullptr;
    datAsciiTokenizer tokenizer(name, stream);
    phArchetype* archetype = CreateAndLoad(tokenizer, bound);
    // The tokenizer reads from this stream, so it is closed only after loading has finished.
    stream->Close();
    return archetype;
}

// The global factor is taken at construction; changing it later does not affect existing
// archetypes.
phArchetypePhys::phArchetypePhys() : m_gravityFactor(phArchetypeSettings::gravityFactor) {}

void phArchetypePhys::SetMass(float mass)
{
    m_mass = mass;
    if (mass != 0.0f)
        m_inverseMass = 1.0f / mass;
}

void phArchetypePhys::SetAngInertia(const Vector3& inertia)
{
    m_inertia = inertia;
    // Clamping comes first so that the inverses belong to the stored values: a component that is 4
    // afterwards gets 0.25.
    phClampInertia(m_inertia);
    m_inverseInertia.x = m_inertia.x == 0.0f ? kHuge : 1.0f / m_inertia.x;
    m_inverseInertia.y = m_inertia.y == 0.0f ? kHuge : 1.0f / m_inertia.y;
    m_inverseInertia.z = m_inertia.z == 0.0f ? kHuge : 1.0f / m_inertia.z;
}

void phArchetypePhys::Load(datAsciiTokenizer& tokenizer, phBound* given)
{
    phArchetype::Load(tokenizer, given);
    const phBound* bound = GetBound();

    // An explicit mass wins over a density, and a density over the global default. With volume 2,
    // "density: 0.5" gives 1000. Without a bound a density is read but changes nothing.
    float mass = m_mass;
    if (tokenizer.CheckIToken("mass:", true)) {
        mass = tokenizer.GetFloat();
    } else if (tokenizer.CheckIToken("density:", true)) {
        const float density = tokenizer.GetFloat();
        if (bound)
            mass = bound->GetVolume() * density * 1000.0f;
    } else if (bound) {
        mass = bound->GetVolume() * phArchetypeSettings::density * 1000.0f;
    }
    // Has to come before the inertia, which is computed from m_mass below.
    SetMass(mass);

    Vector3 inertia = m_inertia;
    if (tokenizer.CheckIToken("angInertia:", true)) {
        tokenizer.GetVector3(inertia);
    } else if (tokenizer.CheckIToken("inertiaBox:", true)) {
        Vector3 box;
        tokenizer.GetVector3(box);
        phBoxInertia(m_mass, box.x, box.y, box.z, inertia);
    } else {
        if (bound)
            bound->ComputeAngularInertia(inertia, m_mass);
        // The scale is looked for only when neither an inertia nor a box was given.
        if (tokenizer.CheckIToken("inertiaScale:", true))
            inertia.Scale(tokenizer.GetFloat());
    }
    SetAngInertia(inertia);

    if (tokenizer.CheckIToken("gravityFactor:", true))
        m_gravityFactor = tokenizer.GetFloat();
}

void phArchetypePhys::Save(datAsciiTokenizer& tokenizer) const
{
    phArchetype::Save(tokenizer);
    const phBound* bound = GetBound();
    // Without a bound nothing can be derived on loading, so both values are written in full.
    if (!bound) {
        tokenizer.PutFormatted("\nmass: %f ", m_mass);
        tokenizer.PutFormatted("\nangInertia: %f\t%f\t%f ", m_inertia.x, m_inertia.y, m_inertia.z);
    } else {
        const float volume = bound->GetVolume();
        if (!Within(m_mass / volume, phArchetypeSettings::density, 0.99f, 1.01f))
            tokenizer.PutFormatted("\nmass: %f ", m_mass);
        Vector3 derived;
        bound->ComputeAngularInertia(derived, m_mass);
        // SetAngInertia clamped the stored inertia, so the derived one is clamped too before they
        // are compared. All three components must lie within one percent for the line to be left
        // out.
        phClampInertia(derived);
        const bool close = Within(m_inertia.x, derived.x, 0.99f, 1.01f) && Within(m_inertia.y, derived.y, 0.99f, 1.01f) &&
                           Within(m_inertia.z, derived.z, 0.99f, 1.01f);
        if (!close)
            tokenizer.PutFormatted("\nangInertia: %f\t%f\t%f ", m_inertia.x, m_inertia.y, m_inertia.z);
    }
    // A factor of 1.005 against a setting of 1 is left out, and a newly built archetype then
    // starts from the setting.
    if (!Within(m_gravityFactor, phArchetypeSettings::gravityFactor, 0.99f, 1.01f))
        tokenizer.PutFormatted("\ngravityFactor: %f ", m_gravityFactor);
}

void phArchetypePhys::Copy(const phArchetype& other)
{
    phArchetype::Copy(other);
    // Read through the virtual getters, so any kind can be the source. The inverses are copied as
    // they are, not recomputed.
    m_mass = other.GetMass();
    m_inverseMass = other.GetInvMass();
    m_inertia = *other.GetAngInertia();
    m_inverseInertia = *other.GetInvAngInertia();
    m_gravityFactor = other.GetGravityFactor();
}

void phArchetypeDamp::SetDamping(Term term, const Vector3& value)
{
    m_damping[term] = value;
    // Save writes only terms marked here or in Load.
    m_set[term] = 1;
}

void phArchetypeDamp::Load(datAsciiTokenizer& tokenizer, phBound* bound)
{
    phArchetypePhys::Load(tokenizer, bound);
    if (!tokenizer.CheckToken("damping", true))
        return;
    tokenizer.MatchToken("{");
    for (int term = 0; term < kTermCount; ++term) {
        // Each key is looked for once, in table order. Terms may be missing, but a key placed
        // before an earlier one stops the reading: with linearV: ahead of linearC:, the latter is
        // still there when the closing brace is expected.
        if (tokenizer.CheckToken(kDampingKeys[term], true)) {
            tokenizer.GetVector3(m_damping[term]);
            m_set[term] = 1;
        }
    }
    tokenizer.MatchToken("}");
}

void phArchetypeDamp::Save(datAsciiTokenizer& tokenizer) const
{
    phArchetypePhys::Save(tokenizer);
    tokenizer.PutFormatted("\ndamping {");
    for (int term = 0; term < kTermCount; ++term) {
        const Vector3& v = m_damping[term];
        // A term that was set to zero is left out, and it comes back as not set. The braces are
        // written even if no term is.
        if (m_set[term] && (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f))
            tokenizer.PutFormatted("\n\t%s %f\t%f\t%f ", kDampingKeys[term], v.x, v.y, v.z);
    }
    tokenizer.PutFormatted("\n}\n");
}

void phArchetypeDamp::Copy(const phArchetype& other)
{
    phArchetypePhys::Copy(other);
    // Other kinds have no damping, so this object keeps its own terms. The check also makes the
    // cast below valid.
    if (other.GetKind() != kDamp)
        return;
    const auto& damp = static_cast<const phArchetypeDamp&>(other);
    for (int term = 0; term < kTermCount; ++term) {
        m_damping[term] = damp.m_damping[term];
        m_set[term] = damp.m_set[term];
    }
}
