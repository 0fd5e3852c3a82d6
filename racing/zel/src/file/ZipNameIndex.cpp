/*
 * Decodes an archive's packed names once, back to back into one text block, and finds members by
 * binary search over offsets into it. Until Build has succeeded, Find gives -1 and Name null; a
 * failed Build leaves the index empty. Find compares bytes, so letter case matters to it.
 */
#include "racing/zel/src/file/ZipNameIndex.h"

#include <algorithm>
#include <cstring>

namespace {

// A name that, joined to a folder, would point outside it.
bool LeavesRoot(const char* name)
{
    if (name[0] == '/' || (name[0] && name[1] == ':'))
        return true;
    for (const char* part = name; *part;) {
        const char* end = std::strchr(part, '/');
        if (!end)
            end = part + std::strlen(part);
        // Only a part of exactly two dots counts: "a/../b" is refused, "a/..b" is not.
        if (end - part == 2 && part[0] == '.' && part[1] == '.')
            return true;
        part = *end ? end + 1 : end;
    }
    return false;
}

} // namespace

bool zipNameIndex::Build(const zipNameHeap& heap, const std::uint32_t* offsets, int count)
{
    Clear();
    m_textOf.assign(count, kHidden);
    char name[zipNameHeap::kMaxName + 1] = {};
    for (int i = 0; i < count; ++i) {
        if (!heap.DecodeNext(offsets[i], name)) {
            Clear();
            return false;
        }
        // The hidden name stays in the buffer, since the next name may take its prefix from it.
        if (LeavesRoot(name))
            continue;
        // An offset rather than a pointer, since the text may move while it grows.
        const auto at = static_cast<std::uint32_t>(m_text.size());
        m_text.insert(m_text.end(), name, name + std::strlen(name) + 1);
        m_textOf[i] = at;
        m_sorted.push_back({at, static_cast<std::uint32_t>(i)});
    }
    const char* text = m_text.data();
    // Stable, so equal names keep directory order and lower_bound in Find lands on the earlier
    // one.
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [text](const Sorted& a, const Sorted& b) {
        return std::strcmp(text + a.text, text + b.text) < 0;
    });
    m_text.shrink_to_fit();
    m_sorted.shrink_to_fit();
    return true;
}

void zipNameIndex::Clear()
{
    m_text.clear();
    m_textOf.clear();
    m_sorted.clear();
}

int zipNameIndex::Find(const char* name) const
{
    const char* text = m_text.data();
    const auto found = std::lower_bound(m_sorted.begin(), m_sorted.end(), name, [text](const Sorted& s, const char* n) {
        return std::strcmp(text + s.text, n) < 0;
    });
    if (found == m_sorted.end() || std::strcmp(text + found->text, name) != 0)
        return -1;
    return static_cast<int>(found->member);
}

const char* zipNameIndex::Name(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_textOf.size()) || m_textOf[index] == kHidden)
        return nullptr;
    return m_text.data() + m_textOf[index];
}
