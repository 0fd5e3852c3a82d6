/*
 * Holds what does not depend on how a level stores its rooms: the pointer to the current level,
 * the per-kind cull result lists, safe look-ups from a level index to a collider, and the fallback
 * paths for probes and materials. Init allocates the result lists, and both Shutdown and the
 * destructor release them. Look-ups go from level index to state to pool record, since the state
 * decides which pool a record index belongs to.
 */
#include "racing/zel/src/phcore/level/Level.h"

#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

namespace {
// Borrowed: setting or replacing the current level deletes nothing.
phLevel* g_current = nullptr;
}

phLevel::phLevel() = default;

phLevel::~phLevel()
{
    if (g_current == this)
        g_current = nullptr;
    FreeResultLists();
}

phLevel* phLevel::GetCurrent() { return g_current; }

void phLevel::SetCurrent(phLevel* level) { g_current = level; }

int phLevel::Init()
{
    // The old list is deleted first, so Init may be called again without leaking.
    for (KindGroup& group : m_groups) {
        delete[] group.results;
        group.results = new std::uint16_t[group.resultCapacity];
        group.resultCount = 0;
    }
    m_resultTotal = 0;
    return 0;
}

void phLevel::Shutdown() { FreeResultLists(); }

void phLevel::FreeResultLists()
{
    for (KindGroup& group : m_groups) {
        delete[] group.results;
        // Nulling the pointer lets the destructor run after Shutdown without a double delete.
        group.results = nullptr;
        group.resultCount = 0;
    }
    m_resultTotal = 0;
}

phCollider* phLevel::GetCollider(int levelIndex) const
{
    if (levelIndex < 0 || levelIndex >= m_indexCount || !m_states)
        return nullptr;
    const std::uint8_t state = m_states[levelIndex];
    // A record index points into m_active only in these two states; in the others it belongs to
    // another pool.
    if (state != STATE_ACTIVE && state != STATE_ACTIVE_PENDING)
        return nullptr;
    return m_active[m_recordIndex[levelIndex]].collider;
}

bool phLevel::IsNoLongerStatic(std::uint16_t staticRecord) const
{
    const phInst* instance = m_static[staticRecord].instance;
    // A deleted instance carries kNone, which the range test catches before m_states is read. A
    // broken static's instance carries the index of its active object, so the state test catches
    // it.
    return !instance || instance->levelIndex >= m_indexCount || m_states[instance->levelIndex] != STATE_STATIC;
}

bool phLevel::TestProbes(int count, const phProbe* const* probes, const Vector3&, float, const Matrix34&,
                         phIntersection* const* hits, const phInst* ignore, std::uint32_t kinds)
{
    // TestProbe stands on the left of the || so that every probe is tested and fills its hit, even
    // after an earlier one has hit.
    bool any = false;
    for (int i = 0; i < count; ++i)
        any = TestProbe(*probes[i], *hits[i], ignore, kinds) || any;
    return any;
}

phMaterialBase* phLevel::TestProbeMaterial(const phProbe& probe, phIntersection& hit, const phInst* ignore,
                                           std::uint32_t kinds)
{
    // The check is needed because GetMaterial would give the default material for a miss.
    return TestProbe(probe, hit, ignore, kinds) ? GetMaterial(hit) : nullptr;
}

phMaterialBase* phLevel::GetMaterial(const phIntersection& hit) const
{
    phMaterialBase* material = nullptr;
    const phArchetype* archetype = hit.instance ? hit.instance->GetArchetype() : nullptr;
    if (archetype && archetype->GetBound())
        material = archetype->GetBound()->GetPartMaterial(hit.element, hit.part);
    return material ? material : phMaterialMgr::GetDefaultMaterial();
}

void phLevel::SetUpProbeBatch(phProbeBatch& batch, int count, const phProbe* const* probes, const Vector3& centre,
                              const Matrix34& matrix, phProbeHit* const* hits, std::uint16_t* hitIndices)
{
    batch.count = count;
    batch.probes = probes;
    batch.centre = centre;
    // The batch keeps the address of the caller's matrix, which must outlive it.
    batch.matrix = &matrix;
    batch.hits = hits;
    batch.hitCount = 0;
    batch.hitIndices = hitIndices;
}
