/*
 * Lets objects of a saved-game stream point at each other across a save and a load. On a write,
 * objects get ids, references are collected, and Finish appends the list of referenced ids and
 * patches its position into the placeholder written earlier. On a read, that list decides which
 * loaded objects are registered, and a reference whose object is not there yet waits in the
 * pending map, keyed by its field's address, until Finish fills it in. Memory freed or moved
 * meanwhile must be reported through ForgetBlock or MoveBlock, since the table holds raw
 * addresses.
 */
#include "rpg/core/streams/ReferenceTable.h"

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kListLocationName  = "Referenced Object List Location=";
constexpr const char* kListTitle         = "Referenced Objects";
constexpr const char* kNotSavedErrorLine = "Error=/\\is referenced but not saved in this file/\\";
constexpr int         kMaxListLineBytes  = 200;

// The tables of saved-game streams that are being read: freed memory is reported to them.
std::vector<CReferenceTable*>& WatchedTables()
{
    static std::vector<CReferenceTable*> tables;
    return tables;
}

std::uint32_t ReadNumber(const char* text) { return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0)); }

}  // namespace

// The watch list holds bare pointers, so a table destroyed while still in it would be called by
// the next ForgetBlock.
CReferenceTable::~CReferenceTable() { SetWatched(false); }

void CReferenceTable::SetWatched(bool watched)
{
    if (watched == m_bWatched) return;
    m_bWatched = watched;
    std::vector<CReferenceTable*>& tables = WatchedTables();
    if (watched) tables.push_back(this);
    else tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

bool CReferenceTable::IsReading() const { return (m_nOpenFlags & kOpenRead) != 0; }

void CReferenceTable::Begin(CObjectFileStream* stream, UINT openFlags, bool fileMode)
{
    m_bActive = true;
    m_pStream = stream;
    m_nOpenFlags = openFlags;
    m_bFileMode = fileMode;
    m_nListPosition = -1;
    m_bListRead = false;
    m_format = Format::None;
    m_LoadedObjects.clear();
    m_LoadedAddresses.clear();
    m_Pending.clear();
    m_ListedIds.clear();
    m_Ids.clear();
    m_Referenced.clear();
    m_ReferencedSet.clear();
    m_Saved.clear();
    // Only a saved-game read leaves fields waiting to be filled, so other tables need no reports
    // of freed memory.
    SetWatched(!fileMode && IsReading());
}

void CReferenceTable::Finish()
{
    if (!m_bActive) return;
    m_bActive = false;
    SetWatched(false);
    if (m_bFileMode) return;
    if (IsReading()) {
        ResolvePending();
        return;
    }
    if (m_format == Format::Text) WriteTextList();
    else if (m_format == Format::Binary) WriteBinaryList();
}

// ---- writing --------------------------------------------------------------------------------------

std::uint32_t CReferenceTable::GetObjectId(const CObject* object)
{
    if (!object) return 0;
    // The size is taken before the insertion, so ids run 1, 2, 3 in order of first request and 0
    // stays free for null. For a known object emplace changes nothing and the old id comes back.
    const auto [entry, added] = m_Ids.emplace(object, static_cast<std::uint32_t>(m_Ids.size() + 1));
    (void)added;
    return entry->second;
}

void CReferenceTable::WriteTextListLocation()
{
    m_format = Format::Text;
    m_nListPosition = m_pStream->GetPosition();
    char line[64];
    std::snprintf(line, sizeof line, "%s0x%08X", kListLocationName, kTextListPlaceholder);
    m_pStream->WriteLine(line);
}

void CReferenceTable::WriteBinaryListPlaceholder()
{
    m_format = Format::Binary;
    m_nListPosition = m_pStream->GetPosition();
    m_pStream->WriteDword(kBinaryListPlaceholder);
}

void CReferenceTable::AddSavedObject(const CObject* object) { m_Saved.insert(object); }

void CReferenceTable::AddReferencedObject(const CObject* object)
{
    if (m_bFileMode || !object) return;
    // The set filters repeats, while the vector keeps the order of first reference for the written
    // list.
    if (m_ReferencedSet.insert(object).second) m_Referenced.push_back(object);
}

void CReferenceTable::WriteTextList()
{
    CObjectFileStream& stream = *m_pStream;
    const int listPosition = stream.GetPosition();
    stream.WriteLine(kListTitle);
    stream.WriteLine("{");
    stream.Indent();
    char line[32];
    std::snprintf(line, sizeof line, "%d", static_cast<int>(m_Referenced.size()));
    stream.WriteLine(line);
    for (const CObject* object : m_Referenced) {
        std::snprintf(line, sizeof line, "0x%08X", GetObjectId(object));
        stream.WriteLine(line);
        // A reference to an object that this stream did not save reads back as null; the
        // line tells whoever looks at the file.
        if (!m_Saved.count(object)) stream.WriteLine(kNotSavedErrorLine);
    }
    stream.Unindent();
    stream.WriteLine("}");

    const int end = stream.GetPosition();
    // The position is known only now, so the placeholder's digits are overwritten in place. Both
    // are printed as 0x and eight digits, so nothing behind them shifts: a list at 4096 gives
    // 0x00001000.
    std::snprintf(line, sizeof line, "0x%08X", static_cast<std::uint32_t>(listPosition));
    stream.Seek(m_nListPosition + static_cast<int>(std::strlen(kListLocationName)));
    stream.WriteText(line);
    stream.Seek(end);
}

// Writes marker, count and ids, then replaces the placeholder word by the list's position. With
// three referenced objects the list takes 8 + 3 * 4 = 20 bytes.
void CReferenceTable::WriteBinaryList()
{
    CObjectFileStream& stream = *m_pStream;
    const int listPosition = stream.GetPosition();
    stream.WriteDword(kBinaryListMarker);
    stream.WriteDword(static_cast<std::uint32_t>(m_Referenced.size()));
    for (const CObject* object : m_Referenced) stream.WriteDword(GetObjectId(object));
    const int end = stream.GetPosition();
    stream.Seek(m_nListPosition);
    stream.WriteDword(static_cast<std::uint32_t>(listPosition));
    stream.Seek(end);
}

// ---- reading --------------------------------------------------------------------------------------

void CReferenceTable::ReadTextList(const char* valueText)
{
    if (m_bFileMode || HasListLocation()) return;
    CObjectFileStream& stream = *m_pStream;
    m_format = Format::Text;
    const std::uint32_t listPosition = ReadNumber(valueText);
    m_nListPosition = stream.GetPosition();
    // The unsigned comparison with the file size comes first, so the cast to int for Seek cannot
    // turn negative. On failure the list counts as unread, and RegisterLoadedObject then does not
    // filter by it.
    if (listPosition > static_cast<std::uint32_t>(stream.GetSize()) || !stream.Seek(static_cast<int>(listPosition))) {
        stream.Seek(m_nListPosition);
        return;
    }

    char line[kMaxListLineBytes];
    if (stream.ReadLineInto(line, sizeof line) && StrCompareNoCaseN(SkipWhitespace(line), kListTitle, ~size_t(0)) == 0) {
        m_bListRead = true;
        CStr text;
        stream.ReadLine(text);  // the "{"
        stream.ReadLine(text);  // the count: the lines themselves say how many there are
        while (stream.ReadLine(text)) {
            const char* start = SkipWhitespace(text.GetCString());
            if (*start == '}') break;
            // An error line below an id parses as 0 and puts 0 into the set. That does no harm,
            // because ResolveReference treats id 0 as null before it looks for an object.
            m_ListedIds.insert(ReadNumber(start));
        }
    }
    stream.Seek(m_nListPosition);
}

void CReferenceTable::ReadBinaryList()
{
    if (m_bFileMode || HasListLocation()) return;
    CObjectFileStream& stream = *m_pStream;
    m_format = Format::Binary;
    std::uint32_t listPosition = 0;
    const bool haveWord = stream.ReadDword(listPosition);
    m_nListPosition = stream.GetPosition();
    if (!haveWord || listPosition > static_cast<std::uint32_t>(stream.GetSize()) ||
        !stream.Seek(static_cast<int>(listPosition))) {
        stream.Seek(m_nListPosition);
        return;
    }

    std::uint32_t marker = 0, count = 0;
    // The 8 bytes are marker and count; what is left bounds the count before the loop trusts it.
    // In a file of 100 bytes with the list at 80, 12 bytes remain and a count above 3 is refused.
    const int remaining = stream.GetSize() - static_cast<int>(listPosition) - 8;
    if (stream.ReadDword(marker) && stream.ReadDword(count) && remaining >= 0 &&
        count <= static_cast<std::uint32_t>(remaining) / 4) {
        m_ListedIds.clear();
        for (std::uint32_t i = 0, id = 0; i < count && stream.ReadDword(id); ++i) m_ListedIds.insert(id);
        m_bListRead = true;
    }
    stream.Seek(m_nListPosition);
}

void CReferenceTable::RegisterLoadedObject(std::uint32_t id, CObject* object)
{
    if (m_bFileMode || !m_bActive) return;
    // Once a list was read, objects it does not name are left out; an empty list leaves out all of
    // them.
    if (m_bListRead && !m_ListedIds.count(id)) return;
    // The first object of an id wins. Only that one enters the address map, through which Forget
    // gets from a freed address back to the id.
    if (m_LoadedObjects.emplace(id, object).second && object)
        m_LoadedAddresses.emplace(reinterpret_cast<std::uintptr_t>(object), id);
}

// A freed object is kept as null and so reads like an unknown id; an object of the wrong class
// gives null too.
CObject* CReferenceTable::LoadedObject(std::uint32_t id, const CClassInfo* kind) const
{
    const auto loaded = m_LoadedObjects.find(id);
    CObject* object = loaded != m_LoadedObjects.end() ? loaded->second : nullptr;
    return object && (!kind || object->GetClassInfo()->IsDerivedFrom(kind)) ? object : nullptr;
}

namespace {

void StorePointer(void* field, CObject* object) { *static_cast<CObject**>(field) = object; }

}  // namespace

void CReferenceTable::ResolveReference(std::uint32_t id, CObject** field, const CClassInfo* kind)
{
    ResolveReference(id, field, &StorePointer, kind);
}

void CReferenceTable::ResolveReference(std::uint32_t id, void* field, StoreReference store, const CClassInfo* kind)
{
    store(field, nullptr);
    // A field that is read again must drop its older entry: emplace below would keep that entry,
    // and Finish would store the object of the earlier id.
    m_Pending.erase(reinterpret_cast<std::uintptr_t>(field));
    if (m_bFileMode || !m_bActive || id == 0) return;
    const auto loaded = m_LoadedObjects.find(id);
    // An id whose object was freed goes on to the pending map as well, and ResolvePending stores
    // null for it.
    if (loaded != m_LoadedObjects.end() && loaded->second) {
        store(field, LoadedObject(id, kind));
        return;
    }
    m_Pending.emplace(reinterpret_cast<std::uintptr_t>(field), SPending{id, field, store, kind});
}

void CReferenceTable::ResolvePending()
{
    for (const auto& [address, pending] : m_Pending)
        pending.m_pStore(pending.m_pField, LoadedObject(pending.m_nId, pending.m_pKind));
    m_Pending.clear();
}

// ---- freed and moved memory -----------------------------------------------------------------------

void CReferenceTable::ForgetBlock(const void* block, std::size_t size)
{
    // The range passed on is half open: a block of 64 bytes at 1000 covers 1000 to 1063.
    if (WatchedTables().empty() || !block) return;
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block);
    for (CReferenceTable* table : WatchedTables()) table->Forget(begin, begin + size);
}

void CReferenceTable::MoveBlock(const void* from, std::size_t size, const void* to)
{
    if (WatchedTables().empty() || from == to) return;
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(from);
    for (CReferenceTable* table : WatchedTables())
        table->Move(begin, begin + size, reinterpret_cast<std::uintptr_t>(to));
}

void CReferenceTable::Forget(std::uintptr_t begin, std::uintptr_t end)
{
    // Without this, ResolvePending would later write through the addresses of these fields into
    // freed memory.
    m_Pending.erase(m_Pending.lower_bound(begin), m_Pending.lower_bound(end));
    auto first = m_LoadedAddresses.lower_bound(begin);
    auto last = m_LoadedAddresses.lower_bound(end);
    for (auto it = first; it != last; ++it) {
        // The id stays taken by the freed object: a later object of the same id is not the one
        // that references to it meant. Its references read as null.
        const auto loaded = m_LoadedObjects.find(it->second);
        if (loaded != m_LoadedObjects.end()) loaded->second = nullptr;
    }
    m_LoadedAddresses.erase(first, last);
}

void CReferenceTable::Move(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t to)
{
    const auto first = m_Pending.lower_bound(begin);
    const auto last = m_Pending.lower_bound(end);
    if (first == last) return;
    // Copies are taken and the old entries erased before the first is inserted again, because the
    // old and new ranges may overlap. A block moved from 1000 to 1016 turns a field at 1008 into
    // 1024, which may still be the key of another waiting field.
    std::vector<SPending> moved;
    for (auto it = first; it != last; ++it) moved.push_back(it->second);
    m_Pending.erase(first, last);
    for (SPending pending : moved) {
        const std::uintptr_t field = reinterpret_cast<std::uintptr_t>(pending.m_pField) - begin + to;
        pending.m_pField = reinterpret_cast<void*>(field);
        m_Pending.insert_or_assign(field, pending);
    }
}
