/*
 * Holds rendered frames in cache entries, keeps the entries of all caches in one list ordered by
 * last use, and drops old frames when too many are alive. SetFrame links an entry and raises
 * liveFrames, Touch moves it to the front, and DropFrame undoes both, so list and counter must
 * change together. Keys record the slot models, hue and scale that tell one appearance from
 * another.
 */
#include "rpg/models/granny/render/GrannyFrameCache.h"

#include "rpg/core/shell/GameBase.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"

// The use list: between two sentinels, most recently used next to the head.
struct SGrannyUseList {
    CGrannyFrameCacheEntry head;
    CGrannyFrameCacheEntry tail;
    SGrannyUseList()
    {
        // When empty, the sentinels point at each other, so linking and unlinking need no null
        // tests for neighbours.
        head.m_pNext = &tail;
        tail.m_pPrev = &head;
    }
};

namespace {

// Never destroyed: entries of caches destroyed at exit still unlink from it.
SGrannyUseList& UseList()
{
    static SGrannyUseList* list = new SGrannyUseList;
    return *list;
}

const float* g_pTestClock = nullptr;

}  // namespace

SGrannyCacheSettings& GetGrannyCacheSettings()
{
    static SGrannyCacheSettings settings;
    return settings;
}

SGrannyCacheCounters& GetGrannyCacheCounters()
{
    static SGrannyCacheCounters counters;
    return counters;
}

float GetGrannyCacheClock()
{
    if (g_pTestClock != nullptr) return *g_pTestClock;
    const CGameBase* game = GetGame();
    return game != nullptr ? static_cast<float>(game->GetTotalTime()) : 0.0f;
}

void SetGrannyCacheClockForTest(const float* seconds) { g_pTestClock = seconds; }

// ---- entries ------------------------------------------------------------------------------------

CGrannyFrameCacheEntry::~CGrannyFrameCacheEntry()
{
    if (m_pFrame) DropFrame(false);
}

void CGrannyFrameCacheEntry::Unlink()
{
    // A null m_pPrev marks an entry outside the list, which makes a second Unlink harmless.
    if (m_pPrev == nullptr) return;
    m_pPrev->m_pNext = m_pNext;
    m_pNext->m_pPrev = m_pPrev;
    m_pPrev = m_pNext = nullptr;
}

void CGrannyFrameCacheEntry::LinkFirst()
{
    CGrannyFrameCacheEntry& head = UseList().head;
    m_pPrev = &head;
    m_pNext = head.m_pNext;
    // Must come before head.m_pNext is overwritten, since it reaches the old first entry through
    // that pointer.
    head.m_pNext->m_pPrev = this;
    head.m_pNext = this;
}

void CGrannyFrameCacheEntry::SetFrame(std::unique_ptr<CFrame> frame, float now)
{
    // Unlinks the entry and lowers liveFrames first, so a replaced frame is neither linked nor
    // counted twice.
    if (m_pFrame) DropFrame(false);
    m_pFrame = std::move(frame);
    ++GetGrannyCacheCounters().liveFrames;
    LinkFirst();
    m_fLastUse = now;
}

void CGrannyFrameCacheEntry::Touch(float now)
{
    m_fLastUse = now;
    // An entry that is already first needs no move, and one without links must not enter the list
    // here.
    if (m_pPrev == &UseList().head || m_pPrev == nullptr) return;
    Unlink();
    LinkFirst();
}

void CGrannyFrameCacheEntry::DropFrame(bool dropped)
{
    if (!m_pFrame) return;
    m_pFrame.reset();
    Unlink();
    m_fLastUse = kUnused;
    SGrannyCacheCounters& counters = GetGrannyCacheCounters();
    --counters.liveFrames;
    if (dropped) ++counters.dropped;
}

void PurgeGrannyFrameCache()
{
    const SGrannyCacheSettings& settings = GetGrannyCacheSettings();
    if (GetGrannyCacheCounters().liveFrames < settings.purgeThreshold) return;
    const float now = GetGrannyCacheClock();
    SGrannyUseList& list = UseList();
    std::uint32_t drops = 0;
    for (CGrannyFrameCacheEntry* entry = list.tail.m_pPrev; entry != &list.head && drops < settings.purgesPerCall;) {
        // Read before DropFrame, which clears the entry's links.
        CGrannyFrameCacheEntry* newer = entry->m_pPrev;
        // The comparison is strict: with a purgeAge of 5 and now at 12, a last use at 6 is dropped
        // and one at 7 stays.
        if (entry->m_pFrame && now - entry->m_fLastUse > settings.purgeAge) {
            entry->DropFrame(true);
            ++drops;
        }
        entry = newer;
    }
}

// ---- keys and caches ----------------------------------------------------------------------------

bool CGrannyFrameCacheKey::Build(const CGrannyPluginForCModel* model, const CGrannyPluginForCEntityBase* entity,
                                 float scale)
{
    slotCount = model != nullptr ? model->GetSlotCount() : 0;
    // Tested before the loop writes to models; slotCount has already changed when this returns
    // false.
    if (slotCount > kMaxSlots) return false;
    // Stores resolved indexes, so different names that lead to the same model give equal keys.
    for (std::uint32_t slot = 0; slot < slotCount; ++slot) models[slot] = GetSlotModelIndex(slot, model, entity);
    hasEntityPlugin = entity != nullptr;
    hue = entity != nullptr ? entity->GetHueRemapper() : 0;
    renderScale = scale;
    return true;
}

bool CGrannyFrameCacheKey::Matches(const CGrannyFrameCacheKey& other) const
{
    if (slotCount != other.slotCount || renderScale != other.renderScale) return false;
    if (hasEntityPlugin && hue != other.hue) return false;
    for (std::uint32_t slot = 0; slot < slotCount; ++slot)
        if (models[slot] != other.models[slot]) return false;
    return true;
}

void CGrannyFrameCache::Reset(std::uint32_t count)
{
    // Destroying the old entries drops their frames and unlinks them from the shared list.
    m_pEntries.reset(count > 0 ? new CGrannyFrameCacheEntry[count] : nullptr);
    m_nEntries = count;
}
