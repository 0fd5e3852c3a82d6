/*
 * Holds the files found by a scan and hands them out one at a time in a chosen order. Scan fills
 * m_Items through the sink, strips the folder from the names and arranges m_Order, a list of
 * indices into m_Items, so the items themselves stay put. Next walks m_Order with a cursor and
 * starts a new pass at its end, shuffling again if the order is random. A new Scan deletes the old
 * items.
 */
#include "rpg/core/files/lists/FileList.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// qsort passes no context to its comparison, so the list travels through this global. It is set
// only while Scan arranges the order, and two lists cannot be sorted at once.
CFileList* g_pListBeingSorted = nullptr;

// One buffer serves all lists: a path from GetFullPath lasts until the next call, and the name
// passed in must not point into it.
CStr& FullPathBuffer()
{
    static CStr buffer;
    return buffer;
}

} // namespace

CFileList::~CFileList() { DeleteItems(); }

CFileList* CFileList::GetListBeingSorted() { return g_pListBeingSorted; }

void CFileList::DeleteItems()
{
    for (SItem* item : m_Items) delete item;
    m_Items.Clear();
    m_sink.Clear();
}

namespace {

// Names compare without regard to (ASCII) case.
std::string Folded(const char* name)
{
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(ToLowerAscii(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

void CFileList::CSink::Add(const char* name, const CFileListInfo& info)
{
    m_list.m_Items.Append(new SItem{CStr(name), info.m_nSize});
    // Folded before Scan strips the folder, so Contains expects names as the scan delivers them.
    m_folded.insert(Folded(name));
}

bool CFileList::CSink::Contains(const char* name) const { return m_folded.count(Folded(name)) != 0; }

int CFileList::Scan(const CFileSearchSpec& spec, EOrder order, Comparison comparison, UINT flags)
{
    m_folder = spec.GetFolder();
    m_eOrder = order;
    DeleteItems();
    m_Order.Clear();
    // Sorted orders leave the cursor here; Next takes a cursor at or past the count as the end of
    // a pass and begins at 0.
    m_nCursor = m_nLastIndex = kNoIndex;

    m_bScanning = true;
    ScanFolderForFiles(m_sink, spec, flags);
    m_bScanning = false;

    const std::uint32_t count = GetCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        m_Order.Append(i);
        m_Items[i]->m_name.RemovePrefixNoCase(m_folder);
    }
    g_pListBeingSorted = this;
    switch (order) {
    case kScanOrder:
        m_nCursor = 0;
        break;
    case kShuffled:
        Shuffle();
        break;
    case kByName:
        if (count < 2) break;  // an empty list has no storage to sort
        std::qsort(m_Order.GetData(), count, sizeof(std::uint32_t), [](const void* a, const void* b) {
            const CFileList& list = *g_pListBeingSorted;
            return StrCompareNoCaseN(list.GetName(*static_cast<const std::uint32_t*>(a)),
                                     list.GetName(*static_cast<const std::uint32_t*>(b)), SIZE_MAX);
        });
        break;
    case kByCaller:
        // The comparison receives pointers to indices, not names, and can reach the list through
        // GetListBeingSorted. Without one, scan order stays.
        if (comparison && count > 1) std::qsort(m_Order.GetData(), count, sizeof(std::uint32_t), comparison);
        break;
    }
    g_pListBeingSorted = nullptr;

    if (m_pNameTree)
        m_pNameTree->Rebuild(*this);
    else
        m_pNameTree = std::make_unique<CNameTree>(*this);
    return static_cast<int>(count);
}

// A new pass in random order that does not start with the name handed out last.
void CFileList::Shuffle()
{
    const std::uint32_t count = GetCount();
    do {
        for (std::uint32_t i = 0; i < count; ++i) m_Order[i] = i;
        for (std::uint32_t i = 0; i < count; ++i) std::swap(m_Order[i], m_Order[g_FirstRandom.Random(count)]);
    } while (count >= 2 && m_Order[0] == m_nLastIndex);
    m_nCursor = 0;
}

// Moves the item to the cursor's place in the order; the entries between shift by one.
void CFileList::BringToCursor(std::uint32_t item)
{
    std::uint32_t at = 0;
    while (at < m_Order.GetCount() && m_Order[at] != item) ++at;
    if (at == m_Order.GetCount()) return;
    // Taking an item from the part already handed out moves the cursor back, so nothing still
    // waiting is lost. With order 3 1 0 2, cursor 2 and item 3, the cursor becomes 1 and the order
    // 1 3 0 2; after 3, items 0 and 2 still follow.
    if (at < m_nCursor) {
        --m_nCursor;
        for (std::uint32_t i = at; i < m_nCursor; ++i) m_Order[i] = m_Order[i + 1];
    } else {
        for (std::uint32_t i = at; i > m_nCursor; --i) m_Order[i] = m_Order[i - 1];
    }
    m_Order[m_nCursor] = item;
}

const char* CFileList::Next(const char* wanted)
{
    const std::uint32_t count = GetCount();
    if (count == 0) return nullptr;
    // Wrapping comes before the wanted name is placed, because BringToCursor writes at the cursor.
    if (m_nCursor >= count) {
        if (m_eOrder == kShuffled)
            Shuffle();
        else
            m_nCursor = 0;
    }
    if (wanted) {
        const std::uint32_t item = FindIndexByName(wanted, kNoIndex);
        if (item != kNoIndex) BringToCursor(item);
    }
    m_nLastIndex = m_Order[m_nCursor++];
    return GetName(m_nLastIndex);
}

const char* CFileList::GetFullPath(const char* name)
{
    // The scanned folder ends with "/" already; a doubled separator would miss archive members.
    CStr& path = FullPathBuffer();
    path = m_folder;
    if (path.IsNotEmpty() && !IsPathSeparator(path.GetByteAt(path.GetLength() - 1))) path.AppendChar('/');
    path.Append(name);
    return path.GetCString();
}

const char* CFileList::NextFullPath(const char* wanted)
{
    const char* name = Next(wanted);
    return name ? GetFullPath(name) : nullptr;
}

const char* CFileList::GetCurrent() const { return m_nLastIndex < GetCount() ? GetName(m_nLastIndex) : nullptr; }

const char* CFileList::GetNameChecked(std::uint32_t i) const { return i < GetCount() ? GetName(i) : nullptr; }
