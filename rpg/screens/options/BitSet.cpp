/*
 * Holds bits in 32-bit words and moves them to and from message blocks. ReadWords fills a separate
 * vector and leaves the set alone, so a block that ends early changes nothing until a caller
 * passes the words to MergeReceived.
 */
#include "rpg/screens/options/BitSet.h"

#include "rpg/session/net/messages/MessageBlock.h"

#include <algorithm>

void CBitSet::SetBit(std::uint32_t n)
{
    // IsBitSet is false past the end too, so the count test is what keeps the write inside
    // m_Words.
    if (n >= m_nCount || IsBitSet(n)) return;
    m_Words[n / 32] |= 1u << (n % 32);
    m_bChanged = true;
}

void CBitSet::ClearBit(std::uint32_t n)
{
    if (!IsBitSet(n)) return;
    m_Words[n / 32] &= ~(1u << (n % 32));
    m_bChanged = true;
}

void CBitSet::ClearAll()
{
    for (std::uint32_t& word : m_Words) {
        if (word != 0) m_bChanged = true;
        word = 0;
    }
}

bool CBitSet::CopyFrom(const CBitSet& other)
{
    bool differed = false;
    for (std::size_t i = 0; i < m_Words.size(); ++i) {
        // A shorter source counts as zeros in its missing words; extra source words are ignored.
        const std::uint32_t word = i < other.m_Words.size() ? other.m_Words[i] : 0;
        if (m_Words[i] != word) differed = true;
        m_Words[i] = word;
    }
    m_bChanged = m_bChanged || differed;
    return differed;
}

void CBitSet::WriteToMessage(CMessageBlock& block) const
{
    const auto count = static_cast<std::uint8_t>(std::min<std::size_t>(m_Words.size(), kMaxWords));
    block.WriteU8(count);
    for (std::size_t i = 0; i < count; ++i) block.WriteU32(m_Words[i]);
}

bool CBitSet::ReadWords(CMessageBlock& block, std::vector<std::uint32_t>& words)
{
    std::uint8_t count = 0;
    if (!block.ReadU8(count)) return false;
    words.assign(count, 0);
    for (std::uint32_t& word : words)
        if (!block.ReadU32(word)) return false;
    return true;
}

void CBitSet::MergeReceived(const std::vector<std::uint32_t>& words)
{
    if (!m_bReceived) ClearAll();
    m_bReceived = true;
    // With 40 actions, word 0 passes whole and word 1 is masked with (1u << 8) - 1 = 0xFF. A count
    // of 64 needs the ~0u case: 64 % 32 is 0, and the mask would come out empty.
    for (std::size_t i = 0; i < m_Words.size() && i < words.size(); ++i) {
        // Bits past the set's count are not actions: they stay clear.
        const std::uint32_t valid = i + 1 < m_Words.size() || m_nCount % 32 == 0 ? ~0u : (1u << (m_nCount % 32)) - 1;
        const std::uint32_t merged = m_Words[i] | (words[i] & valid);
        if (merged != m_Words[i]) m_bChanged = true;
        m_Words[i] = merged;
    }
}
