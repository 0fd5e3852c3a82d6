/*
 * Describes a dynamic array member of an object and moves it between memory, text, binary and
 * network form. The array itself is a pointer, a count and an optional capacity at offsets inside
 * a holder; an owned element property does the work on single values, so nested types come from
 * composing properties. Changes to the element count go through Resize, which also moves,
 * constructs and destroys elements, and the readers size the array before filling it. An optional
 * list of item names ties each index to a name, and then text and binary data are matched by name
 * instead of by position.
 */
#include "rpg/core/properties/ArrayProperty.h"

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/files/FileStream.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/core/properties/ScalarProperties.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/session/MessageBlock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kItemCount  = "Item Count";
constexpr const char* kArrayCount = "Array Count";
// The largest size_t, passed as a length limit so that the comparison covers the whole strings.
constexpr std::size_t kWholeName  = static_cast<std::size_t>(-1);

// A stream that is not an object file stream has no saved-game mode, so the answer for it is
// false.
bool IsSavedGameStream(CFileStream& stream)
{
    const CObjectFileStream* objectStream = AsObjectFileStream(&stream);
    return objectStream && objectStream->IsSavedGameMode();
}

}  // namespace

// Turns a count in text form into a usable size. Zero and negative numbers give 0. With a stream,
// the count is also capped at the bytes left in it: "1000" with 40 bytes remaining gives 40, so a
// wrong number in a file cannot force a huge allocation.
std::uint32_t CountFromText(const char* text, CFileStream* stream)
{
    const std::int32_t count = ParseIntText(text);
    if (count <= 0)
        return 0;
    if (!stream)
        return static_cast<std::uint32_t>(count);
    // Computed in 64 bits and floored at 0, so a position past the end gives no negative limit.
    const std::int64_t remaining = std::max<std::int64_t>(0, std::int64_t(stream->GetSize()) - stream->GetPosition());
    return static_cast<std::uint32_t>(std::min<std::int64_t>(count, remaining));
}


// ---- construction ---------------------------------------------------------------------------------

CArrayProperty::CArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                               std::uint32_t pointerOffset, CProperty* element, std::uint32_t descriptionFlag,
                               CVirtualArrayBase* itemNames)
    : CArrayProperty(name, countOffset, memberSize, kNoArrayCapacity, pointerOffset, countOffset, false, element,
                     descriptionFlag, itemNames)
{
}

// Takes ownership of the element property, which must not be null because its size and name are
// read here. The item names are only borrowed. The element size is fixed at this point and is used
// for address arithmetic from then on.
CArrayProperty::CArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                               std::uint32_t capacityOffset, std::uint32_t pointerOffset, std::uint32_t memberOffset,
                               bool pooledStorage, CProperty* element, std::uint32_t descriptionFlag,
                               CVirtualArrayBase* itemNames)
    : CProperty(name, nullptr, memberOffset, memberSize, descriptionFlag),
      m_nCountOffset(countOffset),
      m_nCapacityOffset(capacityOffset),
      m_nPointerOffset(pointerOffset),
      m_pElement(element),
      m_nElementSize(element->GetRawSize()),
      m_pItemNames(itemNames),
      m_bPooledStorage(pooledStorage ? 1 : 0)
{
    SetSecondaryName(element->GetName().GetCString());
}

// The element is cloned because each array property deletes its own; sharing the pointer would
// delete it twice. The item-name list is not owned, so copying its pointer is enough.
CArrayProperty::CArrayProperty(const CArrayProperty& other)
    : CProperty(other),
      m_nCountOffset(other.m_nCountOffset),
      m_nCapacityOffset(other.m_nCapacityOffset),
      m_nPointerOffset(other.m_nPointerOffset),
      m_pElement(other.m_pElement->Clone()),
      m_nElementSize(other.m_nElementSize),
      m_pItemNames(other.m_pItemNames),
      m_bPooledStorage(other.m_bPooledStorage),
      m_bCountLine(other.m_bCountLine),
      m_bBlockForm(other.m_bBlockForm),
      m_pszItemPrefix(other.m_pszItemPrefix)
{
}

CArrayProperty::~CArrayProperty() { delete m_pElement; }

CProperty* CArrayProperty::Clone() const { return new CArrayProperty(*this); }

// ---- storage --------------------------------------------------------------------------------------

CArrayProperty::SArray CArrayProperty::View(const void* holder) const
{
    return ViewArrayFields<char>(holder, m_nPointerOffset, m_nCountOffset, m_nCapacityOffset);
}

// Writes pointer, count and capacity together. It neither frees nor destroys what the holder had
// before, so callers must have dealt with the old block first.
void CArrayProperty::Store(void* holder, char* elements, std::uint32_t count, std::uint32_t capacity) const
{
    StoreArrayFields(holder, m_nPointerOffset, m_nCountOffset, m_nCapacityOffset, elements, count, capacity);
}

std::uint32_t CArrayProperty::GetCount(const void* holder) const { return View(holder).m_nCount; }
std::uint32_t CArrayProperty::GetCapacity(const void* holder) const { return View(holder).m_nCapacity; }

// Returns a holder address for the element property, not the address of the element's bytes.
// Property methods add their own field offset to a holder, so it is subtracted here. With size 4,
// field offset 8 and index 3 the result is elements + 4, and adding 8 lands on byte 12, where
// element 3 starts. The index is not checked.
void* CArrayProperty::ElementAt(char* elements, std::uint32_t index) const
{
    return elements + std::size_t(index) * m_nElementSize - m_pElement->GetFieldOffset();
}

void* CArrayProperty::GetElement(const void* holder, std::uint32_t index) const
{
    return ElementAt(View(holder).m_pElements, index);
}

// Pooled and ordinary blocks come from different allocators, so a block must go back through
// FreeBlock of a property with the same storage setting. A capacity of 0 gives null, which the
// other methods accept as an empty array.
char* CArrayProperty::NewBlock(std::uint32_t capacity) const
{
    if (capacity == 0)
        return nullptr;
    if (m_bPooledStorage)
        return static_cast<char*>(PooledAlloc(std::size_t(capacity) * m_nElementSize));
    return static_cast<char*>(m_pElement->NewValueArray(capacity));
}

// The capacity must be the one the block was allocated with, because the pool is told the byte
// size on release.
void CArrayProperty::FreeBlock(char* elements, std::uint32_t capacity) const
{
    if (!elements)
        return;
    if (!m_bPooledStorage) {
        m_pElement->DeleteValueArray(elements);
        return;
    }
    const std::size_t bytes = std::size_t(capacity) * m_nElementSize;
    // References recorded inside the block have to be dropped before its memory returns to the
    // pool, where it may be handed out again.
    CReferenceTable::ForgetBlock(elements, bytes);
    PooledFree(elements, bytes);
}

// Moves an element's bytes and leaves a fresh empty value behind, so that no slot ever holds a
// second owner of what the element owns.
void CArrayProperty::MoveElement(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from) const
{
    // The raw copy takes plain byte addresses, whereas ConstructValue takes a holder address and
    // therefore goes through ElementAt.
    m_pElement->CopyRawValue(toBlock + std::size_t(to) * m_nElementSize, fromBlock + std::size_t(from) * m_nElementSize);
    m_pElement->ConstructValue(ElementAt(fromBlock, from));
}

// Inserts or removes a run of elements at one position and keeps the rest in order. New elements
// end up with their default value, and removed ones are destroyed. An unchanged count returns at
// once, even when an exact capacity is asked for. Element addresses taken earlier may be stale
// afterwards, because the block can be replaced and elements can shift.
void CArrayProperty::Resize(void* holder, std::uint32_t count, std::uint32_t at, bool exact) const
{
    const SArray old = View(holder);
    if (count == old.m_nCount)
        return;
    const bool growing = count > old.m_nCount;
    const std::uint32_t changed = growing ? count - old.m_nCount : old.m_nCount - count;
    // Clamps the position so that an index past the end means growing or shrinking at the end.
    // Going from 5 elements to 4 with position 1 removes element 1; with a very large position it
    // removes element 4.
    const std::uint32_t position = std::min(at, growing ? old.m_nCount : count);

    std::uint32_t capacity = count;
    // Arrays without a capacity field, and exact requests, get a block of just the count.
    // Otherwise growth past the capacity doubles the new count, so 5 elements in a block of 4 give
    // a capacity of 10. A block above 20 is shrunk once less than a sixteenth is used: capacity
    // 320 with 19 elements becomes 19 + 1 = 20.
    if (m_nCapacityOffset != kNoArrayCapacity && !exact) {
        capacity = old.m_nCapacity;
        if (count < old.m_nCapacity / 16 && old.m_nCapacity > 20)
            capacity = count + count / 16;
        if (count > old.m_nCapacity)
            capacity = 2 * count;
    }

    char* elements = old.m_pElements;
    if (capacity == old.m_nCapacity && elements) {
        if (growing) {
            // Runs from the last element down, since the ranges may overlap. Inserting two at
            // position 1 of three elements moves 2 to 4 and then 1 to 3; other distances would
            // overwrite elements not yet moved if the loop ran upward.
            for (std::uint32_t i = old.m_nCount; i-- > position;)
                MoveElement(elements, i + changed, elements, i);
        } else {
            // The removed elements must be destroyed before the later ones slide down over their
            // slots, or whatever they own would be lost.
            for (std::uint32_t i = position; i < position + changed; ++i)
                m_pElement->DestroyValue(ElementAt(elements, i));
            // Runs upward, the opposite of the growing case, because here each target lies below
            // its source.
            for (std::uint32_t i = position + changed; i < old.m_nCount; ++i)
                MoveElement(elements, i - changed, elements, i);
        }
    } else {
        elements = NewBlock(capacity);
        // Elements before the position keep their index. The ones after it are shifted by the size
        // of the change while they move to the new block.
        for (std::uint32_t i = 0; i < position; ++i)
            MoveElement(elements, i, old.m_pElements, i);
        if (growing) {
            for (std::uint32_t i = position; i < old.m_nCount; ++i)
                MoveElement(elements, i + changed, old.m_pElements, i);
        } else {
            for (std::uint32_t i = position; i < position + changed; ++i)
                m_pElement->DestroyValue(ElementAt(old.m_pElements, i));
            for (std::uint32_t i = position + changed; i < old.m_nCount; ++i)
                MoveElement(elements, i - changed, old.m_pElements, i);
        }
        // By now the old slots hold emptied or destroyed values, so freeing the block does not
        // release anything that the moved elements own.
        FreeBlock(old.m_pElements, old.m_nCapacity);
    }
    if (growing) {
        // The opened slots need ConstructValue first, because SetToDefault may read the value it
        // replaces: for an array of arrays it starts by looking at the stored count.
        for (std::uint32_t i = position; i < position + changed; ++i) {
            m_pElement->ConstructValue(ElementAt(elements, i));
            m_pElement->SetToDefault(ElementAt(elements, i));
        }
    }
    // Stored last, so the holder describes the old block until the new one is complete.
    Store(holder, elements, count, capacity);
}

// The returned holder address lasts only until the array is resized again, since that may replace
// the block.
void* CArrayProperty::AppendElement(void* holder) const
{
    const std::uint32_t index = GetCount(holder);
    Resize(holder, index + 1);
    return GetElement(holder, index);
}

void CArrayProperty::RemoveAt(void* holder, std::uint32_t index) const
{
    const std::uint32_t count = GetCount(holder);
    // An index at or past the count is ignored. This also covers the empty array, where count - 1
    // would wrap around.
    if (index < count)
        Resize(holder, count - 1, index);
}

void CArrayProperty::SetCountFromText(void* holder, const char* text) const
{
    // No stream is at hand here, so the count is not capped by remaining data.
    Resize(holder, CountFromText(text, nullptr));
}

// ---- values ---------------------------------------------------------------------------------------

void CArrayProperty::ConstructValue(void* holder) const { Store(holder, nullptr, 0, 0); }

void CArrayProperty::DestroyValue(void* holder) const
{
    const SArray array = View(holder);
    for (std::uint32_t i = 0; i < array.m_nCount; ++i)
        m_pElement->DestroyValue(ElementAt(array.m_pElements, i));
    // Elements are destroyed before their block is freed, and the fields are then cleared, so a
    // second call finds an empty array and does nothing.
    FreeBlock(array.m_pElements, array.m_nCapacity);
    Store(holder, nullptr, 0, 0);
}

void CArrayProperty::SetToDefault(void* holder) const
{
    // Emptying first discards the old elements. Resizing straight to the number of names would
    // keep the current values of those that fit. Without item names the default is an empty array.
    Resize(holder, 0);
    if (m_pItemNames)
        Resize(holder, m_pItemNames->GetCount());
}

void CArrayProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    const auto* from = dynamic_cast<const CArrayProperty*>(&sourceProperty);
    // A source that is not an array property leaves the destination untouched. Copying onto itself
    // must stop here too, because the next step empties the destination.
    if (!from || destination == source)
        return;
    const std::uint32_t count = from->GetCount(source);
    Resize(destination, 0);
    Resize(destination, count);
    // The source element is located and read through the source's own property, since its element
    // size and offsets may differ from those of the destination.
    for (std::uint32_t i = 0; i < count; ++i)
        m_pElement->CopyValue(GetElement(destination, i), from->GetElement(source, i), *from->m_pElement);
}

// Arrays are equal when the other property is an array as well, the counts match and the elements
// match pairwise in order. Capacity plays no part.
bool CArrayProperty::IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const
{
    const auto* other = dynamic_cast<const CArrayProperty*>(&propertyB);
    if (!other)
        return false;
    const std::uint32_t count = GetCount(holderA);
    if (count != other->GetCount(holderB))
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        if (!m_pElement->IsEqual(GetElement(holderA, i), other->GetElement(holderB, i), *other->m_pElement))
            return false;
    return true;
}

bool CArrayProperty::IsDefault(const void* holder) const { return GetCount(holder) == 0; }
// An empty array is left out of the output unless the property is marked to be written regardless.
bool CArrayProperty::ShouldWrite(const void* holder) const { return GetCount(holder) != 0 || GetAlwaysWrite(); }

void CArrayProperty::NotifyLoaded(void* holder, bool withContext) const
{
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i)
        m_pElement->NotifyLoaded(GetElement(holder, i), withContext);
}

void CArrayProperty::ResolveReferences(void* holder) const
{
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i)
        m_pElement->ResolveReferences(GetElement(holder, i));
}

void CArrayProperty::Visit(void* holder, CObjectVisitor& visitor) const
{
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i)
        m_pElement->Visit(GetElement(holder, i), visitor);
}

// Compares pointers, not names: true means this very element property is not registered in the
// class's own list.
bool CArrayProperty::IsNotInList(const CClassInfo& classInfo) const
{
    for (std::uint32_t i = 0; i < classInfo.GetPropertyCount(); ++i)
        if (classInfo.GetProperty(i) == m_pElement)
            return false;
    return true;
}

// ---- names ----------------------------------------------------------------------------------------

bool CArrayProperty::IsPropertyName(const char* name) const
{
    return name && (GetName().CompareNoCase(name) == 0 ||
                    (GetDisplayName().IsNotEmpty() && GetDisplayName().CompareNoCase(name) == 0));
}

bool CArrayProperty::IsElementName(const char* name) const
{
    return m_pElement->GetName().CompareNoCase(name) == 0 ||
           (m_pElement->GetDisplayName().IsNotEmpty() && m_pElement->GetDisplayName().CompareNoCase(name) == 0);
}

// Decides whether a line name belongs to one of this array's elements. Item names, when present,
// settle it alone. In block form the element's deeper names are not claimed, because those lines
// belong inside the braces.
bool CArrayProperty::MatchesName(const char* name) const
{
    if (m_pItemNames)
        return m_pItemNames->FindIndexByName(name, 0) != kNoIndex;
    if (m_pElement->GetName().CompareNoCase(name) == 0)
        return true;
    return !m_bBlockForm && m_pElement->MatchesName(name);
}

// ---- text form ------------------------------------------------------------------------------------

void CArrayProperty::GetValueText(const void* holder, CStr& text) const
{
    text.Format("%d", static_cast<int>(GetCount(holder)));
}

void CArrayProperty::WriteName(const void* holder, CFileStream& stream) const
{
    // Without the block form, the element lines carry their own names, so a name for the array
    // itself would be left hanging in front of them.
    if (m_bBlockForm)
        CProperty::WriteName(holder, stream);
}

// Writes one "name=value" line per element, wrapped in an "Array" block when that form is set. The
// optional count line lets ReadBlock size the array in one step; it is omitted for named items,
// whose number comes from the name list.
void CArrayProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const std::uint32_t count = GetCount(holder);
    const bool savedGame = IsSavedGameStream(stream);
    if (m_bBlockForm) {
        stream.WriteLine("Array");
        stream.WriteLine("{");
        stream.Indent();
    }
    if (!m_pItemNames && m_bCountLine) {
        CStr line;
        line.Format("%s=%d", kItemCount, static_cast<int>(count));
        stream.WriteLine(line);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const void* element = GetElement(holder, i);
        // Saved games omit default elements of a named array. The reader can cope because it finds
        // elements by name and does not empty a named array before reading.
        if (m_pItemNames && savedGame && m_pElement->IsDefault(element))
            continue;
        if (m_pszItemPrefix)
            stream.WriteLine(m_pszItemPrefix);
        const char* name = m_pItemNames ? m_pItemNames->GetItemName(i) : m_pElement->GetName().GetCString();
        stream.WriteText(name ? name : "");
        stream.WriteChar('=');
        m_pElement->WriteValueText(element, stream);
    }
    if (m_bBlockForm) {
        stream.Unindent();
        stream.WriteLine("}");
    }
}

void CArrayProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    // The array's own name is passed as the line name, so the text "Array" leads to the braced
    // block.
    ReadNamedValue(holder, GetName().GetCString(), text, stream, -1);
}

void CArrayProperty::ReadNamedValue(void* holder, const char* lineName, const char* text, CFileStream* stream,
                                    int linePosition) const
{
    // Without a stream there are no further lines to read, so the text itself is taken as the
    // element count.
    if (!stream) {
        SetCountFromText(holder, text);
        return;
    }
    // Both conditions are needed for a block. With an array named Items of elements named Item,
    // "Items=Array" opens a block, while "Item=5" appends one element and lets it read the 5.
    if (!IsPropertyName(lineName) || StrCompareNoCaseN(text ? text : "", "Array", kWholeName) != 0) {
        void* element = AppendElement(holder);
        m_pElement->ReadNamedValue(element, lineName, text, stream, linePosition);
        return;
    }
    ReadBlock(holder, *stream);
}

// The braced block after an "Array" value. Element lines fill elements 0, 1, 2 ... in turn and
// grow the array past its count; with an item-name source they go to the element of their name.
void CArrayProperty::ReadBlock(void* holder, CFileStream& stream) const
{
    // A plain array is rebuilt from scratch. A named one keeps its elements, so items the block
    // does not mention retain their present values.
    if (!m_pItemNames)
        Resize(holder, 0);
    CStr line;
    stream.ReadLine(line);  // the "{"
    std::uint32_t next = 0;
    // Counts inner braces only, as the opening one was consumed above. After one nested pair the
    // depth is back at 0, and the next closing brace ends the block.
    int depth = 0;
    for (;;) {
        // Taken before the line is read, so the element receives the position where its own line
        // starts.
        const int linePosition = stream.GetPosition();
        // End of data and a blank line both end the block, even without a closing brace.
        if (!stream.ReadLine(line) || StrIsBlank(line.GetCString()))
            return;
        const char* text = SkipWhitespace(line.GetCString());
        if (*text == '{') {
            ++depth;
            continue;
        }
        if (*text == '}') {
            if (depth-- == 0)
                return;
            continue;
        }
        const char* equals = std::strchr(text, '=');
        // Lines without an equals sign carry no value and are passed over.
        if (!equals)
            continue;
        const CStr name(text, static_cast<int>(equals - text));
        const char* value = equals + 1;
        if (name.CompareNoCase(kItemCount) == 0 || name.CompareNoCase(kArrayCount) == 0) {
            // Sets the size in advance, capped by the bytes left in the stream. Element lines
            // beyond this count still grow the array, and missing ones leave default elements
            // behind.
            Resize(holder, CountFromText(value, &stream));
        } else if (m_pItemNames) {
            const std::uint32_t index = m_pItemNames->FindIndexByName(name.GetCString(), 0);
            // A name whose index is not below the current count is skipped, so a block cannot
            // enlarge a named array through its item lines.
            if (index < GetCount(holder))
                m_pElement->ReadValueText(GetElement(holder, index), value, &stream);
        } else if (IsElementName(name.GetCString())) {
            // Grows by one when the count line was absent or too small. The counter advances only
            // on element lines, so unrelated lines leave no gaps.
            if (next >= GetCount(holder))
                Resize(holder, next + 1);
            m_pElement->ReadNamedValue(GetElement(holder, next++), name.GetCString(), value, &stream, linePosition);
        }
    }
}

// ---- binary form ----------------------------------------------------------------------------------

void CArrayProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    const std::uint32_t count = GetCount(holder);
    stream.WriteDword(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (m_pItemNames) {
            const char* name = m_pItemNames->GetItemName(i);
            stream.WriteCountedString(name ? name : "");
        }
        m_pElement->WriteBinary(GetElement(holder, i), stream);
    }
}

bool CArrayProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    // The old contents go first, so a failed read leaves an empty or partly filled array, not the
    // previous one.
    Resize(holder, 0);
    std::uint32_t stored = 0;
    if (!stream.ReadDword(stored))
        return false;
    if (!m_pItemNames) {
        // Every element takes at least one byte: a larger count is not this array's.
        if (std::int64_t(stored) > std::int64_t(stream.GetSize()) - stream.GetPosition())
            return false;
        // The final size is known, so an exact block avoids the spare room that normal growth
        // would add.
        Resize(holder, stored, kNoIndex, true);
        for (std::uint32_t i = 0; i < stored; ++i)
            if (!m_pElement->ReadBinary(GetElement(holder, i), stream))
                return false;
        return true;
    }
    // The present name list sets the size, not the stored count, which tells how many named
    // records follow. Data written with a different order of names therefore still reaches the
    // right elements.
    const std::uint32_t count = m_pItemNames->GetCount();
    Resize(holder, count, kNoIndex, true);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Resize filled the elements with defaults. This puts them back to the freshly constructed
        // state, so an item missing from the data reads as that and not as its default. For an
        // enum element with default 3 that means 0.
        m_pElement->DestroyValue(GetElement(holder, i));
        m_pElement->ConstructValue(GetElement(holder, i));
    }
    char name[1024];
    for (std::uint32_t k = 0; k < stored; ++k) {
        if (!stream.ReadCountedStringInto(name, sizeof name))
            return false;
        const std::uint32_t index = m_pItemNames->FindIndexByName(name, k);
        // An unknown name fails the whole read, because nothing in the record tells how many bytes
        // its value takes and the next record could not be found.
        if (index >= count || !m_pElement->ReadBinary(GetElement(holder, index), stream))
            return false;
    }
    return true;
}

// ---- network form ---------------------------------------------------------------------------------

void CArrayProperty::WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const
{
    const std::uint32_t count = GetCount(holder);
    const std::uint32_t baselineCount = baselineHolder ? GetCount(baselineHolder) : 0;
    const bool sameCount = baselineHolder && baselineCount == count;
    message.WriteBool(sameCount);
    if (!sameCount)
        message.WriteU32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const void* element = GetElement(holder, i);
        // Elements past the end of the baseline have nothing to compare with, so they are written
        // with a null baseline.
        const void* baseline = i < baselineCount ? GetElement(baselineHolder, i) : nullptr;
        if (baseline) {
            const bool unchanged = m_pElement->IsEqual(element, baseline, *m_pElement);
            message.WriteBool(unchanged);
            if (unchanged)
                continue;
        }
        m_pElement->WriteToMessage(element, baseline, message);
    }
}

void CArrayProperty::ReadFromMessage(void* holder, CMessageBlock& message) const
{
    // Must be taken before the resize, since it decides which elements have an unchanged bit. The
    // holder has to start with as many elements as the writer's baseline, or the two sides
    // disagree on the bit layout.
    const std::uint32_t previous = GetCount(holder);
    bool sameCount = false;
    message.ReadBool(sameCount);
    if (!sameCount) {
        std::uint32_t count = 0;
        // Taken before the count is read, so it includes the count's own bits. With 10 bytes in
        // the message and a read position of 6, it gives 32.
        const std::uint64_t bitsLeft = 8ull * (message.GetSize() - message.GetReadPosition());
        // Elements may take no bits at all, so only a count that the data could not even begin
        // to describe is refused; up to the list limit is always accepted.
        if (!message.ReadU32(count) || (count > CMessageBlock::kMaxListCount && count > bitsLeft))
            message.ReportBadMessage(message.GetReaderList(), "");
        Resize(holder, count);
    }
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i) {
        if (i < previous) {
            bool unchanged = false;
            message.ReadBool(unchanged);
            // An unchanged element keeps the value the holder already has, so that value must
            // equal the sender's baseline.
            if (unchanged)
                continue;
        }
        m_pElement->ReadFromMessage(GetElement(holder, i), message);
    }
}
