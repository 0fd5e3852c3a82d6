#pragma once
// fxList: a fixed-room list of borrowed pointers that keeps its order: Add appends (refused when
// full), Remove closes the gap behind the removed entry and ignores what is not listed. The
// particle managers and the track list keep their members in one. Main thread only;
// nothing allocates.

#include <cstdint>

template <class T, int Room>
class fxList {
    static_assert(Room > 0 && Room <= 0xFFFF, "the room is counted in 16 bits");

public:
    bool Add(T* item)
    {
        if (m_count == Room)
            return false;
        m_items[m_count++] = item;
        return true;
    }
    // True when the item was listed.
    bool Remove(T* item)
    {
        for (int i = 0; i < m_count; ++i) {
            if (m_items[i] != item)
                continue;
            for (int j = i + 1; j < m_count; ++j)
                m_items[j - 1] = m_items[j];
            m_items[--m_count] = nullptr;
            return true;
        }
        return false;
    }
    int Count() const { return m_count; }
    T*  operator[](int i) const { return m_items[i]; }

private:
    T*            m_items[Room] = {};
    std::uint16_t m_count = 0;
};
