/*
 * Keeps named archetypes in a table of fixed size, with an index that leads from a name to its
 * slot. A request goes from Find to the bound loader, then to CreateArchetype, which takes the
 * archetype from its file or makes one and fills in its mass, and ends in Add, which takes the
 * table's reference. For a composite bound CreateArchetype and ComputeMassProperties call each
 * other, so the parts are registered before the whole. Unload and Shutdown give back what Add
 * took.
 */
#include "racing/zel/src/phcore/ArchetypeMgr.h"

#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/numerics/MassProperties.h"

phArchetypeMgr* phArchetypeMgr::Instance = nullptr;

phArchetypeMgr* phArchetypeMgr::Create(int capacity)
{
    // Set only once the constructor has returned: its Init runs Shutdown, which clears Instance
    // when that names the same manager.
    Instance = new phArchetypeMgr(capacity);
    return Instance;
}

phArchetypeMgr::phArchetypeMgr(int capacity)
{
    // The manager's own reference, held beside one for each failed name, so that dropping table
    // entries does not bring the count to 0.
    m_missing.AddRef();
    Init(capacity);
}

phArchetypeMgr::~phArchetypeMgr()
{
    coreDisplayf("phArchetypeMgr:~phArchetypeMgr - shutting down");
    Shutdown();
    m_missing.Release(false);
}

void phArchetypeMgr::Init(int capacity)
{
    Shutdown();
    m_capacity = capacity > 0 ? capacity : 0;
    m_index.Init(m_capacity);
    // Value initialisation nulls the slots, and a null archetype marks a free one. The table never
    // grows, so the Entry pointers kept in the index hold until Shutdown.
    m_table = new Entry[static_cast<std::size_t>(m_capacity)]();
}

phArchetype* phArchetypeMgr::GetArchetype(const char* name, bool computeMass, datAsciiTokenizer* tokenizer, int kind)
{
    if (phArchetype* found = Find(name))
        return found == &m_missing ? nullptr : found;
    phBound* bound = tokenizer ? phBoundFile::Load(*tokenizer) : phBoundFile::Load(name);
    if (bound)
        return CreateArchetype(bound, name, computeMass, kind, phArchetypeSettings::density);
    if (phBoundFile::WarningMask() & phBoundFile::kWarnMissingFile) {
        if (tokenizer)
            coreWarningf("phArchetypeMgr:GetArchetype - unable to load bound from stream '%s'(tokenizer)",
                         tokenizer->GetName());
        else
            coreWarningf("phArchetypeMgr:GetArchetype - unable to load bound file '%s'", name);
    }
    // With a full table the failure is not recorded, and the next request tries the load again.
    Add(&m_missing, name);
    return nullptr;
}

phArchetype* phArchetypeMgr::CreateArchetype(phBound* bound, const char* name, bool computeMass, int kind, float density)
{
    phArchetype* archetype = phArchetype::LoadFile(name, bound, phArchetypeSettings::folder);
    if (!archetype) {
        archetype = phArchetype::CreateOfKind(kind);
        if (!archetype)
            return nullptr;
        // Reached only for a newly made archetype; one read from a file keeps the mass properties
        // it loaded.
        if ((kind == phArchetype::kPhys || kind == phArchetype::kDamp) && computeMass)
            ComputeMassProperties(name, *archetype, bound, density, computeMass, kind);
    }
    archetype->SetBound(bound);
    phArchetype* added = Add(archetype, name);
    if (!added) {
        // Nobody else holds it: a bound that only this archetype took goes with it.
        archetype->SetBound(nullptr);
        delete archetype;
    }
    return added;
}

void phArchetypeMgr::ComputeMassProperties(const char* name, phArchetype& archetype, phBound* bound, float density,
                                           bool computeMass, int kind)
{
    float mass = 1.0f;
    Vector3 inertia{1.0f, 1.0f, 1.0f};
    if (bound && computeMass) {
        switch (bound->GetKind()) {
        case phBound::kSphere:
            phSphereMassProperties(density, bound->GetRadiusAroundCentroid(), mass, inertia);
            break;
        case phBound::kHotdog: {
            const auto& capsule = static_cast<const phBoundHotdog&>(*bound);
            phCapsuleMassProperties(density, capsule.GetRadius(), capsule.GetLength(), mass, inertia);
            break;
        }
        case phBound::kForceField:
            // Leaves before the setters, so the archetype keeps the mass it has, while a kind
            // without a case is given mass 1 and unit moments.
            return;
        case phBound::kComposite: {
            // Every part becomes an archetype of its own, named after the composite and its slot.
            const auto& composite = static_cast<const phBoundComposite&>(*bound);
            // For "crate" with three parts this registers "crate2", "crate1" and "crate0". Each
            // takes a slot, so the capacity has to allow for parts too.
            for (int i = composite.GetNumParts() - 1; i >= 0; --i) {
                char partName[kNameSize];
                std::snprintf(partName, sizeof partName, "%s%i", name, i);
                CreateArchetype(composite.GetBound(i), partName, computeMass, kind, density);
            }
            // A volume of 2 at density 0.3 gives a mass of 600. It comes first because the inertia
            // call needs it.
            mass = composite.GetVolume() * density * 1000.0f;
            composite.ComputeAngularInertia(inertia, mass);
            break;
        }
        default:
            break;
        }
    }
    archetype.SetMass(mass);
    archetype.SetAngInertia(inertia);
}

phArchetype* phArchetypeMgr::Find(const char* name) const
{
    auto* entry = static_cast<Entry*>(m_index.Access(name));
    return entry ? entry->archetype : nullptr;
}

phArchetype* phArchetypeMgr::Add(phArchetype* archetype, const char* name)
{
    // Does not ask whether the name is taken; GetArchetype and AddUnique call Find beforehand. On
    // null no reference was taken and the archetype is still the caller's.
    for (int i = 0; i < m_capacity; ++i) {
        Entry& entry = m_table[i];
        if (entry.archetype)
            continue;
        const std::size_t length = std::strlen(name);
        entry.name = new char[length + 1];
        std::memcpy(entry.name, name, length + 1);
        entry.archetype = archetype;
        m_index.Insert(entry.name, &entry);
        archetype->AddRef();
        return archetype;
    }
    return nullptr;
}

phArchetype* phArchetypeMgr::AddUnique(phArchetype* archetype, const char* name)
{
    char unique[kNameSize];
    std::snprintf(unique, sizeof unique, "%s", name);
    // A name registered as missing counts as taken too. With "cone" and "cone_1" in use the result
    // is "cone_2".
    for (int n = 1; Find(unique); ++n)
        std::snprintf(unique, sizeof unique, "%s_%i", name, n);
    return Add(archetype, unique);
}

void phArchetypeMgr::RemoveEntry(Entry& entry)
{
    // The index is cleared while the name still exists, and the release comes last, when the slot
    // is already empty. The missing archetype is a member of the manager, so it must not delete
    // itself.
    m_index.Delete(entry.name);
    delete[] entry.name;
    phArchetype* archetype = entry.archetype;
    entry.name = nullptr;
    entry.archetype = nullptr;
    archetype->Release(archetype != &m_missing);
}

void phArchetypeMgr::Unload(bool includeMissing)
{
    for (int i = 0; i < m_capacity; ++i) {
        Entry& entry = m_table[i];
        if (!entry.archetype)
            continue;
        // A count of 1 is the table's own reference. Under counting, the missing archetype has at
        // least 2, the manager's and an entry's, so failed names stay unless asked for. With
        // counting off every entry goes.
        if ((includeMissing && entry.archetype == &m_missing) || !phRefCountingOn() || entry.archetype->RefCount() == 1)
            RemoveEntry(entry);
    }
}

void phArchetypeMgr::Shutdown()
{
    if (m_table) {
        for (int i = 0; i < m_capacity; ++i) {
            Entry& entry = m_table[i];
            if (!entry.archetype)
                continue;
            // The table's own reference is left out of the report: a count of 3 is shown as 2.
            if (phRefCountingOn() && entry.archetype->RefCount() > 1)
                coreWarningf("phArchetypeMgr:Shutdown - archetype %i ('%s','%s') has %d outstanding references; "
                             "incomplete shutdown",
                             i, entry.name, entry.archetype->Name() ? entry.archetype->Name() : "NULL",
                             entry.archetype->RefCount() - 1);
            entry.archetype->Release(entry.archetype != &m_missing);
            entry.archetype = nullptr;
        }
        m_index.Kill();
        for (int i = 0; i < m_capacity; ++i)
            delete[] m_table[i].name;
        delete[] m_table;
        m_table = nullptr;
        m_capacity = 0;
    }
    if (Instance == this)
        Instance = nullptr;
}
