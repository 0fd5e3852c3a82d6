/*
 * Keeps names, and optionally their sizes, in rows of storage that the caller supplies. Add
 * appends at the write index, Contains searches the rows filled so far, and SortByName rearranges
 * them through temporary copies. Names and sizes advance by the same stride, so both can sit
 * interleaved in one array of structs.
 */
#include "rpg/core/files/lists/FileNameList.h"

#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include "platform/win32/system/processes/Process.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// A maximum that is not positive, or that leaves no room for the terminator, becomes stride - 1:
// with a stride of 80, both 0 and 80 give 79.
CFileNameList::CFileNameList(int maxLength, void* entries, void* sizes, int capacity, int stride)
    : m_nCapacity(capacity)
    , m_nMaxLength(maxLength > 0 && maxLength < stride ? maxLength : stride - 1)
    , m_pEntries(static_cast<char*>(entries))
    , m_pSizes(static_cast<std::uint8_t*>(sizes))
    , m_nStride(stride)
{
}

void CFileNameList::Add(const char* name, const CFileListInfo& info)
{
    // Tested before the length, so an overlong name arriving at a full list is dropped and does
    // not end the program.
    if (m_nCount == m_nCapacity) return;
    if (m_pEntries) {
        const std::size_t length = std::strlen(name);
        if (length > static_cast<std::size_t>(m_nMaxLength)) {
            CStr text;
            text.Format("\"%s\" is an illegal file name because it is more than %d characters long", name, m_nMaxLength);
            ShowErrorBox("Illegal file name", text.GetCString());
            ExitProcess(static_cast<UINT>(-1));
        }
        std::memcpy(EntryAt(m_nWriteIndex), name, length + 1);
    }
    // Copied bytewise, since a caller's stride need not keep the sizes aligned for a 32-bit store.
    if (m_pSizes) std::memcpy(m_pSizes + static_cast<std::ptrdiff_t>(m_nWriteIndex) * m_nStride, &info.m_nSize, 4);
    ++m_nCount;
    ++m_nWriteIndex;
}

bool CFileNameList::Contains(const char* name) const
{
    if (!m_pEntries) return false;
    for (int i = 0; i < m_nCount; ++i)
        if (StrCompareNoCaseN(EntryAt(i), name, SIZE_MAX) == 0) return true;
    return false;
}

const char* CFileNameList::GetName(int i) const { return EntryAt(i); }

void CFileNameList::SortByName()
{
    if (!m_pEntries || m_nCount < 2) return;
    // Entries (and their sizes) move as whole rows of the stride.
    std::vector<int> order(static_cast<std::size_t>(m_nCount));
    for (int i = 0; i < m_nCount; ++i) order[static_cast<std::size_t>(i)] = i;
    // Sorts row numbers, leaving the rows in place while the comparison reads them.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return StrCompareNoCaseN(EntryAt(a), EntryAt(b), SIZE_MAX) < 0; });
    const std::size_t rowBytes = static_cast<std::size_t>(m_nStride);
    // Writing straight into the buffer would overwrite rows still to be moved, so all are gathered
    // in sorted order first.
    std::unique_ptr<char[]> names(new char[rowBytes * order.size()]);
    std::unique_ptr<std::uint32_t[]> sizes(new std::uint32_t[order.size()]);
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::memcpy(names.get() + i * rowBytes, EntryAt(order[i]), rowBytes);
        if (m_pSizes) std::memcpy(&sizes[i], m_pSizes + static_cast<std::size_t>(order[i]) * rowBytes, 4);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::memcpy(EntryAt(static_cast<int>(i)), names.get() + i * rowBytes, rowBytes);
        // With interleaved sizes the row copy has already carried this value and the write repeats
        // it; with a separate size buffer this is what moves it.
        if (m_pSizes) std::memcpy(m_pSizes + i * rowBytes, &sizes[i], 4);
    }
}
