#pragma once
// CBitSet: a fixed number of bits, one per control action, kept in 32-bit words (bit n is bit
// n mod 32 of word n / 32). Operations that alter a word raise the changed flag, which the set
// never lowers itself. Received states (MergeReceived) are ORed together until the flag that
// marks them is cleared, so presses in two messages between two evaluations all count.
// Main thread only.

#include <cstdint>
#include <vector>

class CMessageBlock;

class CBitSet {
public:
    static constexpr std::uint32_t kMaxWords = 255;  // what a state's word count can say

    explicit CBitSet(std::uint32_t count = 0) : m_Words((count + 31) / 32), m_nCount(count) {}

    std::uint32_t GetCount() const { return m_nCount; }
    bool          IsBitSet(std::uint32_t n) const { return n < m_nCount && (m_Words[n / 32] >> (n % 32) & 1u) != 0; }
    void          SetBit(std::uint32_t n);
    void          ClearBit(std::uint32_t n);
    void          ClearAll();
    // Answers whether a word differed.
    bool          CopyFrom(const CBitSet& other);

    // The state on the wire: its word count (8 bits), then each word, lowest first.
    void        WriteToMessage(CMessageBlock& block) const;
    // Reads a state written by WriteToMessage into words; false when the block ends inside it.
    static bool ReadWords(CMessageBlock& block, std::vector<std::uint32_t>& words);
    // ORs received words into the set, first clearing it when nothing was received since the
    // received flag was last cleared; words past the set's own are dropped.
    void        MergeReceived(const std::vector<std::uint32_t>& words);

    bool WasChanged() const { return m_bChanged; }
    bool WasReceived() const { return m_bReceived; }
    void ClearReceived() { m_bReceived = false; }

private:
    std::vector<std::uint32_t> m_Words;
    std::uint32_t              m_nCount;
    bool                       m_bChanged = false;
    bool                       m_bReceived = false;
};
