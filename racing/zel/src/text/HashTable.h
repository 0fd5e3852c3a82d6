#pragma once
// txtHashTable: 32-bit keys to data pointers, chained in an odd prime number of buckets.
//
// Contract: the table owns its nodes, never the data. Main thread only. A key is present at
// most once: Insert refuses a key that is already there.

#include <cstdint>

class txtHashTable {
public:
    explicit txtHashTable(std::uint32_t requestedSize);
    ~txtHashTable();
    txtHashTable(const txtHashTable&) = delete;
    txtHashTable& operator=(const txtHashTable&) = delete;

    bool  Insert(std::uint32_t key, void* data);
    void* Access(std::uint32_t key) const;
    void  Kill();

    std::uint32_t BucketCount() const { return m_bucketCount; }
    std::uint32_t ItemCount() const { return m_itemCount; }
    // Calls fn(key, data) for every item.
    template <typename Fn>
    void ForEach(Fn fn) const {
        for (std::uint32_t b = 0; b < m_bucketCount; ++b)
            for (const Node* n = m_buckets[b]; n; n = n->next)
                fn(n->key, n->data);
    }

private:
    struct Node {
        std::uint32_t key;
        void*         data;  // borrowed
        Node*         next;  // owned
    };
    std::uint32_t m_bucketCount;
    Node**        m_buckets;  // owned
    std::uint32_t m_itemCount = 0;
};

// The smallest odd prime at or above n.
std::uint32_t txtOddPrimeAtLeast(std::uint32_t n);
