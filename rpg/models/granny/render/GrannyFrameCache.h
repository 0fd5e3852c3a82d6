#pragma once
// CGrannyFrameCacheEntry, CGrannyFrameCacheKey, CGrannyFrameCache and the program-wide use list
//
// Rendered frames of skeletal characters are kept per appearance: a key names the model drawn in
// each render slot, the hue remapper and the program-wide render scale; a cache holds one entry
// per frame of its sequence. Every entry that holds a frame sits in one program-wide use list,
// most recently used first, so that PurgeGrannyFrameCache can drop the oldest frames once many
// exist. Settings and per-game-frame counters live here too.
//
// Contract: entries own their frames; an entry leaves the use list when it loses its frame or is
// destroyed, so the list never points at freed entries. A key holds at most kMaxSlots slots (a
// plug-in with more gets no cache). Main thread only.

#include <cstdint>
#include <memory>

class CFrame;
class CGrannyPluginForCEntityBase;
class CGrannyPluginForCModel;

class CGrannyFrameCacheEntry {
public:
    static constexpr float kUnused = 8999999488.0f;

    CGrannyFrameCacheEntry() = default;
    ~CGrannyFrameCacheEntry();
    CGrannyFrameCacheEntry(const CGrannyFrameCacheEntry&) = delete;
    CGrannyFrameCacheEntry& operator=(const CGrannyFrameCacheEntry&) = delete;

    CFrame* GetFrame() const { return m_pFrame.get(); }
    float   GetLastUse() const { return m_fLastUse; }
    // Takes the frame, links the entry as most recently used and counts a live frame.
    void    SetFrame(std::unique_ptr<CFrame> frame, float now);
    // Last use := now; the entry moves to the most recently used end.
    void    Touch(float now);
    // Deletes the frame and unlinks the entry (a dropped frame when `dropped`).
    void    DropFrame(bool dropped);

private:
    friend void PurgeGrannyFrameCache();
    friend struct SGrannyUseList;
    void Unlink();
    void LinkFirst();

    std::unique_ptr<CFrame> m_pFrame;
    float                   m_fLastUse = kUnused;
    CGrannyFrameCacheEntry* m_pPrev    = nullptr;
    CGrannyFrameCacheEntry* m_pNext    = nullptr;
};

struct CGrannyFrameCacheKey {
    static constexpr std::uint32_t kMaxSlots = 64;

    std::uint32_t slotCount = 0;
    std::uint32_t models[kMaxSlots] = {};
    std::uint32_t hue = 0;
    bool          hasEntityPlugin = false;
    float         renderScale = 1.0f;

    // False when the plug-in has more slots than a key holds.
    bool Build(const CGrannyPluginForCModel* model, const CGrannyPluginForCEntityBase* entity, float scale);
    // Same slots and models, same render scale, and the same hue where this key's entity has a plug-in.
    bool Matches(const CGrannyFrameCacheKey& other) const;
};

class CGrannyFrameCache {
public:
    explicit CGrannyFrameCache(const CGrannyFrameCacheKey& key) : m_key(key) {}

    const CGrannyFrameCacheKey& GetKey() const { return m_key; }
    std::uint32_t               GetEntryCount() const { return m_nEntries; }
    CGrannyFrameCacheEntry*     GetEntry(std::uint32_t index) const { return index < m_nEntries ? &m_pEntries[index] : nullptr; }
    // Drops every entry with its frame and makes `count` empty ones.
    void                        Reset(std::uint32_t count);

private:
    CGrannyFrameCacheKey                      m_key;
    std::unique_ptr<CGrannyFrameCacheEntry[]> m_pEntries;
    std::uint32_t                             m_nEntries = 0;
};

struct SGrannyCacheSettings {
    bool          renderAheadForOthers = true;
    std::uint32_t missesBeforeSubstituting = 2;
    float         substitutionWindow = 0.2f;
    std::uint32_t purgeThreshold = 1000;
    float         purgeAge = 30.0f;
    std::uint32_t purgesPerCall = 4;
};

struct SGrannyCacheCounters {
    // Per game frame.
    std::uint32_t rendered = 0, misses = 0, hits = 0, substitutions = 0;
    std::uint32_t renderedLastFrame = 0;
    // Totals.
    std::uint32_t renderedAhead = 0, touchedAhead = 0, liveFrames = 0, dropped = 0;
};

SGrannyCacheSettings& GetGrannyCacheSettings();
SGrannyCacheCounters& GetGrannyCacheCounters();
// The game clock in seconds (0 without a game); tests may set a clock of their own.
float GetGrannyCacheClock();
void  SetGrannyCacheClockForTest(const float* seconds);

// Drops up to "purges per call" frames not used for "purge age" seconds, oldest first, once
// "purge threshold" live frames exist.
void PurgeGrannyFrameCache();
