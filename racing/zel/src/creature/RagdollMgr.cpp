/*
 * Hands out ragdoll types by name and idle ragdolls from a pool whose size is fixed by
 * InitRagdolls. A type slot is free while its name is empty, and a ragdoll is free while its
 * active flag is zero; no other free lists are kept. The usual path is GetType, which falls
 * through to AddType for a new name, then GetRagdoll, which binds the type to a free ragdoll for
 * the caller to activate. Index i ties together a ragdoll, its archetype and its pooled instance
 * in three parallel arrays.
 */
#include "racing/zel/src/creature/RagdollMgr.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/creature/Ragdoll.h"
#include "racing/zel/src/creature/RagdollType.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <cstring>

namespace {

crRagdollMgr* g_manager = nullptr;

} // namespace

crRagdollMgr* crRagdollMgr::Create()
{
    // Repeated calls return the same manager; null comes back only if the allocation fails.
    if (!g_manager)
        g_manager = memNew crRagdollMgr;
    return g_manager;
}

crRagdollMgr* crRagdollMgr::GetInstance() { return g_manager; }

void crRagdollMgr::Destroy()
{
    delete g_manager;
    g_manager = nullptr;
}

crRagdollMgr::~crRagdollMgr()
{
    // The ragdolls go first because their bodies are attached to link sets that the types own.
    ShutdownRagdolls();
    ClearTypes();
}

void crRagdollMgr::InitTypes(int n)
{
    ClearTypes();
    if (n <= 0)
        return;
    m_types = memNew crRagdollType[static_cast<std::size_t>(n)];
    m_typeCount = m_types ? n : 0;
}

void crRagdollMgr::ClearTypes()
{
    delete[] m_types;
    m_types = nullptr;
    m_typeCount = 0;
}

bool crRagdollMgr::InitRagdolls(int count, bool withInstances, phInst** instances, phArchetype** archetypes,
                                int maxParts, int maxLinks)
{
    ShutdownRagdolls();
    // If either limit is not positive, both are raised to cover the named types. With types of 11
    // parts and 10 links and of 14 parts and 9 links, limits of 0 and 0 become 14 and 10; a larger
    // limit passed in is kept.
    if (maxParts <= 0 || maxLinks <= 0)
        for (int i = 0; i < m_typeCount; ++i)
            if (m_types[i].name[0]) {
                maxParts = maxParts > m_types[i].PartCount() ? maxParts : m_types[i].PartCount();
                maxLinks = maxLinks > m_types[i].linkCount ? maxLinks : m_types[i].linkCount;
            }
    if (maxParts < 1 || maxLinks < 1 || count <= 0)
        return false;
    m_ragdolls = memNew crRagdoll[static_cast<std::size_t>(count)];
    m_archetypes = memNew phArchetype*[static_cast<std::size_t>(count)];
    if (!m_ragdolls || !m_archetypes)
        return false;
    m_ragdollCount = count;
    m_maxParts = maxParts;
    m_maxLinks = maxLinks;
    // Null arrays mean the manager makes the objects itself, and these flags decide at shutdown
    // whether it also deletes them.
    m_madeArchetypes = archetypes == nullptr;
    if (withInstances) {
        m_instances = memNew phInst*[static_cast<std::size_t>(count)];
        m_madeInstances = instances == nullptr;
    }
    for (int i = 0; i < count; ++i) {
        m_archetypes[i] = archetypes ? archetypes[i] : memNew phArchetypeDamp;
        m_archetypes[i]->AddRef();
        if (m_instances)
            m_instances[i] = instances ? instances[i] : memNew phInst;
        // The instance must be set before Init, which links it to the archetype.
        m_ragdolls[i].instance = m_instances ? m_instances[i] : nullptr;
        if (!m_ragdolls[i].Init(maxParts, maxLinks, m_archetypes[i]))
            return false;
    }
    return true;
}

void crRagdollMgr::ShutdownRagdolls()
{
    // The ragdolls' destructors still reach into their archetypes, so they run before those are
    // released below.
    delete[] m_ragdolls;
    m_ragdolls = nullptr;
    for (int i = 0; i < m_ragdollCount; ++i) {
        if (m_instances) {
            // The instance drops its archetype while that archetype still exists.
            m_instances[i]->SetArchetype(nullptr);
            if (m_madeInstances)
                delete m_instances[i];
        }
        // Ours go with their last reference, or at once while counting is off; given ones only
        // lose our reference.
        if (phRefCountingOn())
            m_archetypes[i]->Release(m_madeArchetypes);
        else if (m_madeArchetypes)
            delete m_archetypes[i];
    }
    delete[] m_instances;
    delete[] m_archetypes;
    m_instances = nullptr;
    m_archetypes = nullptr;
    m_ragdollCount = 0;
}

crRagdoll& crRagdollMgr::Ragdoll(int i) { return m_ragdolls[i]; }

crRagdollType& crRagdollMgr::Type(int i) { return m_types[i]; }

void crRagdollMgr::Reset()
{
    phLevel* level = phLevel::GetCurrent();
    for (int i = 0; i < m_ragdollCount; ++i) {
        crRagdoll& ragdoll = m_ragdolls[i];
        if (!ragdoll.active)
            continue;
        phInst* instance = ragdoll.instance;
        if (level && instance && instance->levelIndex != phInst::kNoIndex) {
            const int state = level->GetState(instance->levelIndex);
            // The instance itself survives and stays with its ragdoll; only its entry in the level
            // is removed.
            if (state == 0 || state == 1)
                level->DeleteObject(instance->levelIndex);
        }
        ragdoll.active = 0;
    }
}

crRagdollType* crRagdollMgr::GetType(const char* name, crSkeletonData* data)
{
    for (int i = 0; i < m_typeCount; ++i)
        if (m_types[i].name[0] && std::strcmp(m_types[i].name, name) == 0) {
            // Each successful call takes a reference, which the type's Release gives back.
            ++m_types[i].refCount;
            return &m_types[i];
        }
    // Null data makes this a pure lookup: an unknown name gives null and loads nothing.
    return data ? AddType(name, data) : nullptr;
}

crRagdollType* crRagdollMgr::AddType(const char* name, crSkeletonData* data)
{
    crRagdollType* slot = nullptr;
    for (int i = 0; i < m_typeCount && !slot; ++i)
        if (!m_types[i].name[0])
            slot = &m_types[i];
    if (!slot || !slot->Create(name, data))
        return nullptr;
    // The pool's matrices and links are already allocated, so a 13-part type cannot enter a pool
    // made for 12. Before the pool exists any size is accepted.
    if (m_ragdollCount > 0 && (slot->PartCount() > m_maxParts || slot->linkCount > m_maxLinks)) {
        coreWarningf("crRagdollMgr::AddType failed to add %s because InitRagdolls was called too early", name);
        slot->Clear();
        return nullptr;
    }
    ++slot->refCount;
    return slot;
}

crRagdoll* crRagdollMgr::GetRagdoll(crRagdollType* type)
{
    if (!type)
        return nullptr;
    // The ragdoll is not marked as taken here; Activate does that. A second call before Activate
    // therefore returns the same ragdoll with the new type.
    for (int i = 0; i < m_ragdollCount; ++i)
        if (!m_ragdolls[i].active) {
            m_ragdolls[i].SetType(type);
            // An earlier Activate may have put in a caller's instance, so the pooled one is
            // restored. In a pool without instances this becomes null, and Activate needs one from
            // its caller.
            m_ragdolls[i].SetInstance(m_instances ? m_instances[i] : nullptr);
            return &m_ragdolls[i];
        }
    return nullptr;
}
