/*
 * Maps 32-bit keys to data pointers through chained nodes. The bucket is the key modulo a prime
 * count fixed at construction, so chains grow longer as items are added and nothing is rehashed.
 * Kill frees the nodes but not the data, so an owner must free the data first, while ForEach can
 * still reach it.
 */
#include "racing/zel/src/text/HashTable.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"

// Tests odd candidates against odd divisors up to the square root. For n = 24 it rejects 25 and 27
// and returns 29; for 0 it returns 3, so the bucket count is never zero in a modulo.
std::uint32_t txtOddPrimeAtLeast(std::uint32_t n) {
    for (std::uint32_t p = n < 3 ? 3 : (n | 1);; p += 2) {
        bool prime = true;
        for (std::uint32_t d = 3; d * d <= p; d += 2)
            if (p % d == 0) {
                prime = false;
                break;
            }
        if (prime)
            return p;
    }
}

txtHashTable::txtHashTable(std::uint32_t requestedSize)
    : m_bucketCount(txtOddPrimeAtLeast(requestedSize)), m_buckets(memNew Node*[m_bucketCount]()) {}

txtHashTable::~txtHashTable() {
    if (m_itemCount)
        coreWarningf("txtHashTable::~txtHashTable() - %d items still remaining", static_cast<int>(m_itemCount));
    Kill();
    delete[] m_buckets;
}

bool txtHashTable::Insert(std::uint32_t key, void* data) {
    if (Access(key))
        return false;
    Node*& head = m_buckets[key % m_bucketCount];
    head = memNew Node{key, data, head};
    ++m_itemCount;
    return true;
}

void* txtHashTable::Access(std::uint32_t key) const {
    for (const Node* n = m_buckets[key % m_bucketCount]; n; n = n->next)
        if (n->key == key)
            return n->data;
    return nullptr;
}

void txtHashTable::Kill() {
    for (std::uint32_t b = 0; b < m_bucketCount; ++b)
        while (Node* n = m_buckets[b]) {
            m_buckets[b] = n->next;
            delete n;
        }
    m_itemCount = 0;
}
