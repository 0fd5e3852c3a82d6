/*
 * Finds items of named lists by name and, when a required name is missing, ends the program with a
 * message. CVirtualArray picks the path: a sorted list is searched by halving, another at the hint
 * and then from the front, and both fall back to comparing file-name parts. That last scan can
 * keep its answers, and a change count tells FindKept whether an index stored by a caller still
 * holds. Code that changes the names of such a list must call ForgetFileNameAnswers, or old
 * answers live on. The rest is default answers for derived lists and the handing out of network
 * indices.
 */
#include "rpg/core/arrays/VirtualArray.h"

#include "rpg/core/arrays/NameAnswerMemory.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstdio>
#include <cstring>

namespace {

// Network indices of lists: never-used ones from a counter, freed ones reused last freed first.
class CNetworkIndexAllocator {
public:

    // Freed indices are used up before the counter moves on, which keeps the numbers small.
    std::uint32_t Take()
    {
        std::uint32_t count = m_Freed.GetCount();
        if (count == 0)
            return m_nNext++;
        std::uint32_t index = m_Freed[count - 1];
        m_Freed.RemoveAt(count - 1);
        return index;
    }

    void Give(std::uint32_t index)
    {
        // Giving back the highest index lowers the counter instead of filling the freed list. With
        // 0, 1 and 2 taken, giving 1 stores it and giving 2 sets the counter to 2; the next calls
        // to Take answer 1, then 2. Freed entries thus stay below the counter and no index is
        // handed out twice.
        if (index + 1 == m_nNext)
            m_nNext = index;
        else
            m_Freed.Append(index);
    }

private:
    std::uint32_t               m_nNext = 0;
    CPooledArray<std::uint32_t> m_Freed;
};

// Lists with static storage may be destroyed at exit after any other static, so the
// allocator they give their indices back to is never destroyed.
CNetworkIndexAllocator& GetNetworkIndexAllocator()
{
    static CNetworkIndexAllocator* const allocator = new CNetworkIndexAllocator;
    return *allocator;
}

// Item names are 8-bit; a name given as a 16-bit string is narrowed for the look-up.
template <typename Find>
std::uint32_t WithNarrowName(const CStr& name, Find find)
{
    if (!name.IsWide())
        return find(name.GetCString());
    // The narrowed copy lives until the search returns, so the search may answer an index but must
    // not hand back the pointer it was given.
    CStr narrow(name);
    narrow.Narrow();
    return find(narrow.GetCString());
}

void AppendQuoted(CStr& text, const char* value)
{
    text.Append("\"").Append(value).Append("\"");
}

// Change counts are drawn from one process-wide sequence, so that an index kept from a list that
// was destroyed never matches a new list made in its place. 0 stands for "no answer kept".
std::uint32_t NextChangeCount()
{
    static std::uint32_t s_nLast = 0;
    // The wrap goes from 0xFFFFFFFF to 1, because a count of 0 would make a valid answer look like
    // none.
    s_nLast = s_nLast == 0xFFFFFFFFu ? 1 : s_nLast + 1;
    return s_nLast;
}

}  // namespace

const std::uint32_t g_nItemAddedToVirtualArrayMessage = RegisterMessageType("CItemAddedToVirtualArrayMessage");

// The largest size_t as the limit means whole names are compared. BinarySearch also relies on the
// sign: negative when the first name sorts before the second.
int CompareItemNames(const char* a, const char* b) { return StrCompareNoCaseN(a, b, static_cast<size_t>(-1)); }

// One shared string, so functions that answer a description by reference have something lasting to
// refer to when there is no text.
const CStr& GetEmptyDescription()
{
    static const CStr empty;
    return empty;
}

// ---- CVirtualArrayBase ------------------------------------------------------------------------

CVirtualArrayBase::CVirtualArrayBase() = default;

CVirtualArrayBase::~CVirtualArrayBase()
{
    // A list that was never asked for its network index has none to return.
    if (m_nNetworkIndex != kNoIndex && !IsShuttingDown())
        GetNetworkIndexAllocator().Give(m_nNetworkIndex);
}

std::uint32_t CVirtualArrayBase::GetNetworkIndex()
{
    // The index is taken on the first request and then stays the same for the life of the list.
    if (m_nNetworkIndex == kNoIndex)
        m_nNetworkIndex = GetNetworkIndexAllocator().Take();
    return m_nNetworkIndex;
}

void CVirtualArrayBase::GetItemNameString(CStr& name, std::uint32_t index) const
{
    const char* itemName = GetItemName(index);
    name = itemName ? itemName : "";
}

// From here on are the answers of a list that offers nothing beyond names: adding answers
// kNoIndex, setters do nothing, and items count as enabled whatever the index. Labels go through
// GetItemNameString, so a list that overrides the name changes its labels as well.
const CStr& CVirtualArrayBase::GetItemDescription(std::uint32_t) { return GetEmptyDescription(); }
void CVirtualArrayBase::GetItemLabel(CStr& label, std::uint32_t index) const { GetItemNameString(label, index); }
void CVirtualArrayBase::SetItemDescription(std::uint32_t, const CStr&) {}
void CVirtualArrayBase::GetListName(CStr& name) const { name.Empty(); }
const char* CVirtualArrayBase::GetFolder() const { return nullptr; }
bool CVirtualArrayBase::HoldsObjects() const { return false; }
CObject* CVirtualArrayBase::GetItem(std::uint32_t) { return nullptr; }
CClassInfo* CVirtualArrayBase::GetItemClass(std::uint32_t) { return nullptr; }
CObject* CVirtualArrayBase::GetItemObject(std::uint32_t index) { return GetItem(index); }
bool CVirtualArrayBase::IsItemLoaded(std::uint32_t) const { return false; }
bool CVirtualArrayBase::GetItemFlag(std::uint32_t) const { return false; }
CNameTree* CVirtualArrayBase::GetNameTree() { return nullptr; }
void CVirtualArrayBase::UnloadAll() {}
std::uint32_t CVirtualArrayBase::AddItemString(const CStr&) { return kNoIndex; }
std::uint32_t CVirtualArrayBase::AddItem(const char*) { return kNoIndex; }
void CVirtualArrayBase::RemoveAt(std::uint32_t) {}
void CVirtualArrayBase::Swap(std::uint32_t, std::uint32_t) {}
bool CVirtualArrayBase::IsItemEnabled(std::uint32_t) const { return true; }
void CVirtualArrayBase::SetItemEnabled(std::uint32_t, bool) {}
bool CVirtualArrayBase::GetItemState(std::uint32_t) const { return true; }

// The range check comes before the name is read, so callers can pass any hint, kNoIndex included.
// An item without a name matches nothing.
std::uint32_t CVirtualArrayBase::MatchAt(const char* name, std::uint32_t index) const
{
    if (index >= GetCount())
        return kNoIndex;
    const char* itemName = GetItemName(index);
    return itemName && CompareItemNames(itemName, name) == 0 ? index : kNoIndex;
}

std::uint32_t CVirtualArrayBase::LinearFind(const char* name, std::uint32_t hint) const
{
    if (!name)
        return kNoIndex;
    // The hint wins over an earlier duplicate: among "a", "b", "A", looking for "a" with hint 2
    // answers 2, with hint 0 or 9 it answers 0.
    if (MatchAt(name, hint) != kNoIndex)
        return hint;
    for (std::uint32_t i = 0, count = GetCount(); i < count; ++i)
        if (MatchAt(name, i) != kNoIndex)
            return i;
    return FindByFileName(name);
}

std::uint32_t CVirtualArrayBase::FindIndexByNameString(const CStr& name, std::uint32_t hint) const
{
    return WithNarrowName(name, [&](const char* n) { return FindIndexByName(n, hint); });
}

std::uint32_t CVirtualArrayBase::BinarySearchString(const CStr& name, std::uint32_t firstProbe) const
{
    return WithNarrowName(name, [&](const char* n) { return BinarySearch(n, firstProbe); });
}

// The names must be in CompareItemNames order, with nameless items first since they compare as
// empty. Among equal names the one probed first is answered, not necessarily the lowest index.
std::uint32_t CVirtualArrayBase::BinarySearch(const char* name, std::uint32_t firstProbe) const
{
    std::uint32_t count = GetCount();
    if (!name || count == 0)
        return kNoIndex;
    // Signed 64-bit bounds let hi fall to -1 when the name sorts before item 0; unsigned ones
    // would wrap and keep the loop running.
    std::int64_t lo = 0, hi = static_cast<std::int64_t>(count) - 1;
    // Names beginning with '!' sort before letters and digits: look at the front first.
    std::int64_t probe = name[0] == '!' ? 0
                       : firstProbe < count ? firstProbe
                       : hi / 2;
    // The hint only chooses the first probe. With five items, hint 1 and the name at 3, item 1
    // sorts before it, so lo becomes 2 and the next probe, (2 + 4) / 2, hits 3.
    while (lo <= hi) {
        const char* itemName = GetItemName(static_cast<std::uint32_t>(probe));
        int order = CompareItemNames(itemName ? itemName : "", name);
        if (order == 0)
            return static_cast<std::uint32_t>(probe);
        if (order < 0)
            lo = probe + 1;
        else
            hi = probe - 1;
        probe = (lo + hi) / 2;
    }
    return kNoIndex;
}

std::uint32_t CVirtualArrayBase::SortedFindString(const CStr& name, std::uint32_t hint) const
{
    return WithNarrowName(name, [&](const char* n) { return SortedFind(n, hint); });
}

std::uint32_t CVirtualArrayBase::SortedFind(const char* name, std::uint32_t hint) const
{
    std::uint32_t index = BinarySearch(name, hint);
    return index != kNoIndex ? index : FindByFileName(name);
}

std::uint32_t CVirtualArrayBase::FindByFileNameString(const CStr& name) const
{
    return WithNarrowName(name, [&](const char* n) { return FindByFileName(n); });
}

std::uint32_t CVirtualArrayBase::FindByFileName(const char* name) const
{
    if (!name)
        return kNoIndex;
    std::uint32_t index = kNoIndex;
    // Misses are remembered like hits, which saves the full scan for a name asked for repeatedly
    // in vain.
    if (m_pFileNameAnswers && m_pFileNameAnswers->Recall(name, index))
        return index;
    index = ScanFileNames(name);
    if (m_pFileNameAnswers)
        m_pFileNameAnswers->Remember(name, index);
    return index;
}

// File-name parts follow no order even in a sorted list, so this walks from the front and the
// lowest matching index wins.
std::uint32_t CVirtualArrayBase::ScanFileNames(const char* name) const
{
    const char* wanted = GetFileNamePart(name);
    for (std::uint32_t i = 0, count = GetCount(); i < count; ++i) {
        const char* itemName = GetItemName(i);
        if (itemName && CompareItemNames(GetFileNamePart(itemName), wanted) == 0)
            return i;
    }
    return kNoIndex;
}

void CVirtualArrayBase::RememberFileNameAnswers()
{
    // A second call keeps the existing memory and change count, so indices already stored by
    // callers stay good.
    if (!m_pFileNameAnswers) {
        m_pFileNameAnswers = std::make_unique<CNameAnswerMemory>(kRememberedFileNames);
        m_nChangeCount = NextChangeCount();
    }
}

void CVirtualArrayBase::ForgetFileNameAnswers() const
{
    // Does nothing for a list that has not turned the memory on. Otherwise the new count makes
    // indices stored through FindKept count as out of date.
    if (!m_pFileNameAnswers)
        return;
    m_pFileNameAnswers->Forget();
    m_nChangeCount = NextChangeCount();
}

// Answers from the caller's stored index while the change counts agree. Stored at count 7, it is
// looked up again once the list is at 9, with the old index as the hint, so an item that has not
// moved is found at once.
std::uint32_t CVirtualArrayBase::FindKept(const char* name, SKeptIndex& kept, bool report) const
{
    // A kept miss does not answer a caller that wants a miss reported.
    if (kept.changeCount != 0 && kept.changeCount == m_nChangeCount && (kept.index != kNoIndex || !report))
        return kept.index;
    // Looked up first: a list that rescans on first use counts that change before it is read.
    kept.index = report ? FindOrReport(name, kept.index) : FindIndexByName(name, kept.index);
    kept.changeCount = m_nChangeCount;
    return kept.index;
}

std::uint32_t CVirtualArrayBase::FindOrReportString(const CStr& name, std::uint32_t hint) const
{
    return WithNarrowName(name, [&](const char* n) { return FindOrReport(n, hint); });
}

// Gives a usable index or does not return: a miss ends the process in ReportNotFound, unless a
// refused read lets 0 stand in.
std::uint32_t CVirtualArrayBase::FindOrReport(const char* name, std::uint32_t hint) const
{
    std::uint32_t index = FindIndexByName(name, hint);
    if (index == kNoIndex) {
        // A refused read is thrown away whole; until then the first entry stands in.
        if (RefuseBadReadData()) return 0;
        ReportNotFound(name ? name : "");
    }
    return index;
}

void CVirtualArrayBase::ReportNotFound(const char* name) const
{
    constexpr std::uint32_t kListedItems = 10;
    CStr listName;
    GetListName(listName);
    const char* folder   = GetFolder();
    const char* source   = GetCurrentFileName().GetCString();
    std::uint32_t count  = GetCount();

    CStr text("The game is looking for some data or a file but can not find it.  The item we are looking for is ");
    AppendQuoted(text, name);
    if (listName.IsNotEmpty()) {
        text.Append(" which should be in the ");
        AppendQuoted(text, listName.GetCString());
        text.Append(" list");
        // The folder is left out when it differs from the list name by case at most, as it would
        // say the same thing twice.
        if (folder && *folder && listName.CompareNoCase(folder) != 0) {
            text.Append(" located in the ");
            AppendQuoted(text, folder);
            text.Append(" folder");
        }
    } else if (folder && *folder) {
        text.Append(" which should be in the ");
        AppendQuoted(text, folder);
        text.Append(" folder");
    }

    if (count == 0) {
        text.Append("\r\n\r\n***List contains no items*** ");
    } else {
        text.Append("\r\n\r\nThat list does contain the following items but ");
        AppendQuoted(text, name);
        text.Append(" is missing:");
        // At most ten names are shown, numbered by index: a list of 12 shows 0 to 9 and then the
        // dots.
        for (std::uint32_t i = 0; i < count && i < kListedItems; ++i) {
            char number[24];
            std::snprintf(number, sizeof number, "\r\n %u) ", i);
            const char* itemName = GetItemName(i);
            text.Append(number).Append(itemName ? itemName : "");
        }
        if (count > kListedItems)
            text.Append("\r\n ...");
    }

    if (!*source) {
        text.Append("\r\n\r\nThe item was referenced by an unknown source");
    } else {
        text.Append("\r\n\r\nThe item was referenced by ");
        AppendQuoted(text, source);
    }
    text.Append("\r\n\r\nThis could mean:");
    text.Append("\r\n\r\n   A) You recently got a new file, some art or a new proram EXE, possible ");
    AppendQuoted(text, source);
    text.Append(", and the new file requires some other new file, ");
    AppendQuoted(text, name);
    text.Append(", to make them work.  You should be able to get these other files by doing a get.  It is also "
                "possable that someone else did not check these files in yet.  If doing a get doesn't fix the "
                "problem them find out who changed ");
    AppendQuoted(text, source);
    text.Append(" and ask them to add the new ");
    AppendQuoted(text, name);
    text.Append(" files.");
    text.Append("\r\n\r\n or");
    text.Append("\r\n\r\n   B) You (or someone else) deleted ");
    AppendQuoted(text, name);
    text.Append(" but it is being used by ");
    AppendQuoted(text, source);
    text.Append(".  You need to un-delete ");
    AppendQuoted(text, name);
    text.Append(" or manually edit the text for ");
    AppendQuoted(text, source);
    text.Append(" to make it no longer reference ");
    AppendQuoted(text, name);

    ShowErrorBox("Fatal Not Found Error", text.GetCString());
    // ExitProcess does not return, so callers of FindOrReport need no branch for a reported miss.
    ExitProcess(static_cast<UINT>(-1));
}

// ---- CVirtualArray ----------------------------------------------------------------------------

std::uint32_t CVirtualArray::FindIndexByName(const char* name, std::uint32_t hint) const
{
    // IsSorted must be true only while the names really are in order, as halving an unordered list
    // can miss a name that is there.
    return IsSorted() ? SortedFind(name, hint) : LinearFind(name, hint);
}
