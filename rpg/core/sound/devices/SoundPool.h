#pragma once
// CSoundPool
//
// A process-wide set of reusable items with a free flag each, for the sound sources' scratch
// buffers and decoder states. Taking returns a free item, or makes a new one and appends it;
// returning marks it free again. The first take creates a few items at once. A pool lives until
// the process ends and its items with it: a program that ends while a source still plays (a fatal
// exit, a static's destructor) finds every item its sources borrowed still there, and the
// decoder states they hold stay reachable rather than freed under them.
//
// Take and Return may run on the main thread and the streaming timer thread at once: a lock
// guards both.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

template <typename Item>
class CSoundPool {
public:
    explicit CSoundPool(int initialCount) : m_nInitialCount(initialCount) {}

    Item* Take()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_entries.empty()) {
            for (int i = 0; i < m_nInitialCount; ++i) m_entries.push_back({std::make_unique<Item>(), true});
        }
        for (Entry& entry : m_entries) {
            if (entry.free) {
                entry.free = false;
                return entry.item.get();
            }
        }
        m_entries.push_back({std::make_unique<Item>(), false});
        return m_entries.back().item.get();
    }

    void Return(Item* item)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (Entry& entry : m_entries) {
            if (entry.item.get() == item) entry.free = true;
        }
    }

    int GetItemCount()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return static_cast<int>(m_entries.size());
    }

private:
    struct Entry {
        std::unique_ptr<Item> item;
        bool free;
    };
    std::mutex         m_lock;
    std::vector<Entry> m_entries;
    int                m_nInitialCount;
};

constexpr int kScratchBytes = 100000;
using ScratchBuffer = std::array<std::uint8_t, kScratchBytes>;

// The scratch buffers through which split reads pass.
CSoundPool<ScratchBuffer>& GetScratchPool();
