#pragma once
// zipNameIndex: the decoded member names of one archive, sorted for binary search.
//
// Built once when an archive is mounted, by decoding its packed name heap in directory order;
// afterwards look-ups compare plain text and never touch the packed heap. Names that would leave
// the archive's root (a leading "/" or a ".." part) stay in the directory but are never found or
// listed. Of two members with the same name the earlier in the directory is found. Memory: the
// names' text and three words per member.

#include "racing/zel/src/file/ZipNames.h"

#include <cstdint>
#include <vector>

class zipNameIndex {
public:
    // Decodes `count` names at the given heap offsets; false when one does not decode.
    bool Build(const zipNameHeap& heap, const std::uint32_t* offsets, int count);
    void Clear();

    // The member named `name` (in zipNameHeap::Normalize's form), or -1.
    int Find(const char* name) const;
    // Member `index`'s decoded name, or null when it is hidden or out of range.
    const char* Name(int index) const;

private:
    struct Sorted {
        std::uint32_t text;     // offset of the name in m_text
        std::uint32_t member;
    };
    static constexpr std::uint32_t kHidden = 0xFFFFFFFF;

    std::vector<char>          m_text;
    std::vector<std::uint32_t> m_textOf;   // per member, kHidden for hidden names
    std::vector<Sorted>        m_sorted;   // visible members by name
};
