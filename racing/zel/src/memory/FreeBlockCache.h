#pragma once
// memFreeBlockCache: freed heap blocks of up to kLargestBytes bytes kept by their exact size,
// most recently freed first, so that a request of a size just freed takes a block back without
// the free lists' search, splitting and merging.
//
// The cache owns no memory: each block is its heap's, still marked in use (with a cached flag)
// while it waits here, and the first pointer-sized bytes of its payload link it to the next
// block of its size. The heap drains the cache back into its free lists before anything that
// walks or measures its blocks, and before giving up for lack of room. At most kBlocksPerSize
// blocks of each size wait. Single-threaded, like its heap.

#include <cstdint>

class memFreeBlockCache {
public:
    static constexpr std::uint32_t kLargestBytes  = 1024;
    static constexpr int           kBlocksPerSize = 32;

    // Forgets every block (the heap's region starts afresh).
    void Clear();
    bool Empty() const { return m_count == 0; }

    // Keeps the payload of a block of `bytes` bytes (a multiple of 16, at most kLargestBytes);
    // false when that size already holds kBlocksPerSize blocks.
    bool Put(void* payload, std::uint32_t bytes)
    {
        const std::uint32_t size = bytes >> 4;
        if (m_held[size] == kBlocksPerSize)
            return false;
        *static_cast<void**>(payload) = m_heads[size];
        m_heads[size] = payload;
        ++m_held[size];
        ++m_count;
        return true;
    }

    // The payload of a block of exactly `bytes` bytes (a multiple of 16, at most
    // kLargestBytes), or null.
    void* Take(std::uint32_t bytes)
    {
        const std::uint32_t size = bytes >> 4;
        void* payload = m_heads[size];
        if (payload) {
            m_heads[size] = *static_cast<void**>(payload);
            --m_held[size];
            --m_count;
        }
        return payload;
    }

    // Empties the cache, handing each payload to `release`.
    template <typename Release>
    void Drain(Release release)
    {
        for (std::uint32_t size = 0; m_count && size < kSizes; ++size) {
            while (void* payload = Take(size << 4))
                release(payload);
        }
    }

private:
    static constexpr std::uint32_t kSizes = kLargestBytes / 16 + 1;

    void*        m_heads[kSizes] = {};
    std::uint8_t m_held[kSizes] = {};
    int          m_count = 0;
};
