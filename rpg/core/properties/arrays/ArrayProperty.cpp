/*
 * Describes a counted array whose elements are handled by one element property, and carries it
 * through resizing, copying, text, binary and network forms. Each operation on the whole array
 * turns into the same operation of the element property on every slot, at an address from
 * ElementAt. Size changes go through Resize, which hands them to the base class; the block and
 * element functions here supply the storage rules. An item-name source changes the formats:
 * elements are then found by name instead of by position, and text and messages apart, the array
 * takes the length of the name list. Readers set the size before they fill an element.
 */
#include "rpg/core/properties/arrays/ArrayProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kItemCount  = "Item Count";
constexpr const char* kArrayCount = "Array Count";
// The largest size_t as a length limit, so that a comparison runs to the end of the strings.
constexpr std::size_t kWholeName  = static_cast<std::size_t>(-1);

bool IsSavedGameStream(CFileStream& stream)
{
    const CObjectFileStream* objectStream = AsObjectFileStream(&stream);
    return objectStream && objectStream->IsSavedGameMode();
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------------

CArrayProperty::CArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                               std::uint32_t pointerOffset, CProperty* element, std::uint32_t descriptionFlag,
                               CVirtualArrayBase* itemNames)
    : CArrayProperty(name, countOffset, memberSize, kNoArrayCapacity, pointerOffset, countOffset, false, element,
                     descriptionFlag, itemNames)
{
}

// Takes ownership of `element`, which must not be null: it is read here for its raw size and name,
// and the destructor deletes it.
CArrayProperty::CArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                               std::uint32_t capacityOffset, std::uint32_t pointerOffset, std::uint32_t memberOffset,
                               bool pooledStorage, CProperty* element, std::uint32_t descriptionFlag,
                               CVirtualArrayBase* itemNames)
    : CArrayPropertyBase(name, memberOffset, memberSize, descriptionFlag, countOffset, capacityOffset, pointerOffset,
                         element->GetRawSize(), itemNames),
      m_pElement(element),
      m_bPooledStorage(pooledStorage ? 1 : 0)
{
    SetSecondaryName(element->GetName().GetCString());
}

// The element property is cloned, not shared, because each array property deletes its own.
CArrayProperty::CArrayProperty(const CArrayProperty& other)
    : CArrayPropertyBase(other),
      m_pElement(other.m_pElement->Clone()),
      m_bPooledStorage(other.m_bPooledStorage),
      m_bCountLine(other.m_bCountLine),
      m_bBlockForm(other.m_bBlockForm),
      m_pszItemPrefix(other.m_pszItemPrefix),
      m_pMessageCountLimit(other.m_pMessageCountLimit)
{
}

CArrayProperty::~CArrayProperty() { delete m_pElement; }

CProperty* CArrayProperty::Clone() const { return new CArrayProperty(*this); }

// ---- storage --------------------------------------------------------------------------------------

std::uint32_t CArrayProperty::GetCapacity(const void* holder) const { return View(holder).m_nCapacity; }

// The element property adds its own field offset to whatever holder it gets, so that offset is
// taken off first. With a field offset of 8 and a slot at address 100 the result is 92, and
// GetMember leads back to 100. The result is therefore a holder for m_pElement, not the address of
// the slot.
void* CArrayProperty::ElementAt(char* block, std::uint32_t index) const
{
    return SlotAt(block, index) - m_pElement->GetFieldOffset();
}

void* CArrayProperty::GetElement(const void* holder, std::uint32_t index) const
{
    return ElementAt(View(holder).m_pElements, index);
}

// Picks the capacity for `count` elements. An array without a capacity field has nowhere to
// remember spare room, so its capacity is the count itself, as it is on an exact request.
std::uint32_t CArrayProperty::ChooseCapacity(const SArray& old, std::uint32_t count, bool exact) const
{
    if (!HasCapacityField() || exact)
        return count;
    // Growing past the capacity doubles the new count, so appending one at a time seldom
    // reallocates: 11 elements in a block for 10 lead to room for 22.
    if (count > old.m_nCapacity)
        return 2 * count;
    // Shrinks only when less than a sixteenth is in use and the block is larger than 20. With a
    // capacity of 1000 the limit is 62, so 40 elements get 40 + 2 = 42 slots, while 62 elements
    // keep the 1000.
    if (count < old.m_nCapacity / 16 && old.m_nCapacity > 20)
        return count + count / 16;
    return old.m_nCapacity;
}

char* CArrayProperty::NewBlock(std::uint32_t capacity) const
{
    // An empty array has no block at all; FreeBlock accepts the null in return.
    if (capacity == 0)
        return nullptr;
    if (m_bPooledStorage)
        return static_cast<char*>(PooledAlloc(std::size_t(capacity) * GetElementSize()));
    return static_cast<char*>(m_pElement->NewValueArray(capacity));
}

// Frees memory only; elements must have been discarded or moved out before. For pooled storage
// `capacity` must be the one the block was made with, since the byte size is worked out from it;
// the other form reads its size from the array header.
void CArrayProperty::FreeBlock(char* block, std::uint32_t capacity) const
{
    if (!block)
        return;
    if (!m_bPooledStorage) {
        m_pElement->DeleteValueArray(block);
        return;
    }
    const std::size_t bytes = std::size_t(capacity) * GetElementSize();
    CReferenceTable::ForgetBlock(block, bytes);
    PooledFree(block, bytes);
}

void CArrayProperty::MoveElement(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from) const
{
    m_pElement->CopyRawValue(SlotAt(toBlock, to), SlotAt(fromBlock, from));
    // The bytes now belong to the new slot, so the old one is constructed over without
    // DestroyValue: destroying it would release what the moved element still owns.
    m_pElement->ConstructValue(ElementAt(fromBlock, from));
}

void CArrayProperty::MoveElements(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from,
                                  std::uint32_t count) const
{
    if (count == 0)
        return;
    // A single run is right only if an element's raw bytes fill its slot completely; otherwise the
    // base class does the move.
    if (m_pElement->GetRawSize() != GetElementSize()) {
        CArrayPropertyBase::MoveElements(toBlock, to, fromBlock, from, count);
        return;
    }
    // One raw move of the run, as CopyRawValue moves one value (with the pending references of
    // a stream being read); the slots it left and did not land on get a fresh empty value.
    char*             destination = SlotAt(toBlock, to);
    const char*       source = SlotAt(fromBlock, from);
    const std::size_t bytes = std::size_t(count) * GetElementSize();
    std::memmove(destination, source, bytes);
    CReferenceTable::MoveBlock(source, bytes, destination);
    // Finds the slots that were left and not landed on. Within one block, moving 3 elements from 2
    // to 1 covers 1 to 3 and leaves slot 4; moving 3 from 1 to 2 covers 2 to 4 and leaves slot 1.
    // A move onto itself leaves none, and a move to another block leaves the whole source run.
    std::uint32_t leftBegin = from, leftEnd = from + count;
    if (toBlock == fromBlock) {
        if (to < from)
            leftBegin = std::max(from, to + count);
        else
            leftEnd = std::min(to, from + count);
    }
    for (std::uint32_t i = leftBegin; i < leftEnd; ++i)
        m_pElement->ConstructValue(ElementAt(fromBlock, i));
}

void CArrayProperty::InitializeElement(char* block, std::uint32_t index) const
{
    // The slot may be raw memory, and SetToDefault may assign to the member, so construction has
    // to come first.
    m_pElement->ConstructValue(ElementAt(block, index));
    m_pElement->SetToDefault(ElementAt(block, index));
}

void CArrayProperty::DiscardElement(char* block, std::uint32_t index) const
{
    m_pElement->DestroyValue(ElementAt(block, index));
}

void CArrayProperty::CopyElement(void* destination, const void* source, const CArrayPropertyBase& from,
                                 std::uint32_t index) const
{
    // The cast relies on CopyValue, which starts a copy only after its dynamic_cast has shown the
    // source to be a CArrayProperty.
    const auto& other = static_cast<const CArrayProperty&>(from);
    m_pElement->CopyValue(GetElement(destination, index), other.GetElement(source, index), *other.m_pElement);
}

void CArrayProperty::Resize(void* holder, std::uint32_t count, std::uint32_t at, bool exact) const
{
    ResizeArray(holder, count, at, exact);
}

void* CArrayProperty::AppendElement(void* holder) const
{
    const std::uint32_t index = GetCount(holder);
    Resize(holder, index + 1);
    // The address is taken after the resize, which may have moved the block; element addresses
    // obtained earlier may no longer hold.
    return GetElement(holder, index);
}

void CArrayProperty::RemoveAt(void* holder, std::uint32_t index) const
{
    const std::uint32_t count = GetCount(holder);
    // An index past the end is ignored. The test also covers the empty array, where count - 1
    // would wrap round.
    if (index < count)
        Resize(holder, count - 1, index);
}

void CArrayProperty::SetCountFromText(void* holder, const char* text) const
{
    Resize(holder, CountWithinNames(CountFromText(text, nullptr)));
}

// An array named after a list holds no element past the list's last name: such an element could
// be written only under an empty name, and reading that text again would lose it.
std::uint32_t CArrayProperty::CountWithinNames(std::uint32_t count) const
{
    return GetItemNames() ? std::min(count, GetItemNames()->GetCount()) : count;
}

// ---- values ---------------------------------------------------------------------------------------

void CArrayProperty::SetToDefault(void* holder) const
{
    // Emptying first means that no old element survives with its value when the array takes the
    // length of its name list again.
    Resize(holder, 0);
    ResizeToItemNames(holder);
}

void CArrayProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // A source property of another kind leaves the destination as it was.
    if (const auto* from = dynamic_cast<const CArrayProperty*>(&sourceProperty))
        CopyArray(destination, source, *from);
}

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

bool CArrayProperty::IsNotInList(const CClassInfo& classInfo) const
{
    // Compares the element property's address, not its name: only this very object in the class's
    // list counts.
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

bool CArrayProperty::MatchesName(const char* name) const
{
    // With a name source the list alone decides, and the element property's own name is not tried.
    if (GetItemNames())
        return GetItemNames()->FindIndexByName(name, 0) != kNoIndex;
    if (m_pElement->GetName().CompareNoCase(name) == 0)
        return true;
    return !m_bBlockForm && m_pElement->MatchesName(name);
}

// ---- text form ------------------------------------------------------------------------------------

void CArrayProperty::WriteName(const void* holder, CFileStream& stream) const
{
    // Without the block form the array has no line of its own; WriteValueText puts a name before
    // every element instead.
    if (m_bBlockForm)
        CProperty::WriteName(holder, stream);
}

void CArrayProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const std::uint32_t count = GetCount(holder);
    const bool savedGame = IsSavedGameStream(stream);
    if (m_bBlockForm) {
        // Ends the line that WriteName began, giving "Name=Array", and ReadNamedValue recognises
        // the block by this word.
        stream.WriteLine("Array");
        stream.WriteLine("{");
        stream.Indent();
    }
    if (!GetItemNames() && m_bCountLine) {
        CStr line;
        line.Format("%s=%d", kItemCount, static_cast<int>(count));
        stream.WriteLine(line);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const void* element = GetElement(holder, i);
        // Leaving out an element works only with names, which tell the reader where the others
        // belong. Without them position is all there is, and a gap would shift every later element
        // down by one.
        if (GetItemNames() && savedGame && m_pElement->IsDefault(element))
            continue;
        if (m_pszItemPrefix)
            stream.WriteLine(m_pszItemPrefix);
        const char* name = GetItemNames() ? GetItemNames()->GetItemName(i) : m_pElement->GetName().GetCString();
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
    ReadNamedValue(holder, GetName().GetCString(), text, stream, -1);
}

void CArrayProperty::ReadNamedValue(void* holder, const char* lineName, const char* text, CFileStream* stream,
                                    int linePosition) const
{
    // Without a stream there are no further lines to read, so the text can only be a count.
    if (!stream) {
        SetCountFromText(holder, text);
        return;
    }
    // Anything but the property's own name with the value "Array" is taken as a single element
    // line and appended, which is how repeated lines build up an array outside a block.
    if (!IsPropertyName(lineName) || StrCompareNoCaseN(text ? text : "", "Array", kWholeName) != 0) {
        // True when the name list is already full: with 4 names and 4 elements, 5 is cut back to 4
        // and the line is dropped. Without a name source there is no such limit.
        if (CountWithinNames(GetCount(holder) + 1) <= GetCount(holder))
            return;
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
    // Unnamed elements are replaced as a whole. Named ones stay, so an entry that the block does
    // not mention keeps its present value.
    if (!GetItemNames())
        Resize(holder, 0);
    CStr line;
    stream.ReadLine(line);  // the "{"
    std::uint32_t next = 0;
    // Braces opened since the block's own "{", which was consumed above and is not counted; the
    // first "}" at depth 0 therefore ends the block. Lines at a greater depth are still matched
    // like the others.
    int depth = 0;
    for (;;) {
        // Taken before the line is read, because the element's reader is told where its line
        // starts.
        const int linePosition = stream.GetPosition();
        // A blank line ends the block just as the end of the stream does.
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
        if (!equals)
            continue;
        const CStr name(text, static_cast<int>(equals - text));
        const char* value = equals + 1;
        if (name.CompareNoCase(kItemCount) == 0 || name.CompareNoCase(kArrayCount) == 0) {
            // The count may come before or between element lines, and it can shrink the array as
            // well as grow it.
            Resize(holder, CountWithinNames(CountFromText(value, &stream)));
        } else if (GetItemNames()) {
            const std::uint32_t index = GetItemNames()->FindIndexByName(name.GetCString(), 0);
            // An unknown name gives kNoIndex, which is not below the count, so its line is
            // dropped.
            if (index < GetCount(holder))
                m_pElement->ReadValueText(GetElement(holder, index), value, &stream);
        } else if (IsElementName(name.GetCString())) {
            // `next` counts element lines, not elements. After "Item Count=2" a third line finds
            // next = 2 and grows the array to 3; after "Item Count=5" two lines leave the last
            // three as Resize made them.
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
        if (GetItemNames()) {
            const char* name = GetItemNames()->GetItemName(i);
            stream.WriteCountedString(name ? name : "");
        }
        m_pElement->WriteBinary(GetElement(holder, i), stream);
    }
}

bool CArrayProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    // Done before anything is read, so a missing or refused count leaves an unnamed array empty. A
    // failure further on leaves the elements read so far in place.
    Resize(holder, 0);
    std::uint32_t stored = 0;
    if (!stream.ReadDword(stored))
        return false;
    if (!GetItemNames()) {
        // Every element takes at least one byte: a larger count is not this array's.
        if (std::int64_t(stored) > std::int64_t(stream.GetSize()) - stream.GetPosition())
            return false;
        Resize(holder, stored, kNoIndex, true);
        for (std::uint32_t i = 0; i < stored; ++i)
            if (!m_pElement->ReadBinary(GetElement(holder, i), stream))
                return false;
        return true;
    }
    // The list sets the length, not the stored count, which only tells how many name and value
    // pairs follow.
    const std::uint32_t count = GetItemNames()->GetCount();
    Resize(holder, count, kNoIndex, true);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Puts each element back to its bare constructed state, which is what an entry absent from
        // the stream keeps. DestroyValue comes first, because constructing over a value would lose
        // what it owns.
        m_pElement->DestroyValue(GetElement(holder, i));
        m_pElement->ConstructValue(GetElement(holder, i));
    }
    char name[1024];
    for (std::uint32_t k = 0; k < stored; ++k) {
        if (!stream.ReadCountedStringInto(name, sizeof name))
            return false;
        const std::uint32_t index = GetItemNames()->FindIndexByName(name, k);
        // An unknown name fails the whole read, unlike in text: no length is stored with a value,
        // so there is no way to step over it to the next name.
        if (index >= count || !m_pElement->ReadBinary(GetElement(holder, index), stream))
            return false;
    }
    return true;
}

// ---- network form ---------------------------------------------------------------------------------

void CArrayProperty::WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const
{
    const std::uint32_t count = GetCount(holder);
    // Without a baseline this is 0, so the full count is sent and no element gets an "unchanged"
    // flag. With a baseline of 3 elements and 5 now, the message holds false, the count 5, three
    // elements with a flag each and two without.
    const std::uint32_t baselineCount = baselineHolder ? GetCount(baselineHolder) : 0;
    const bool sameCount = baselineHolder && baselineCount == count;
    message.WriteBool(sameCount);
    if (!sameCount)
        message.WriteU32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const void* element = GetElement(holder, i);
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
    // Must be read before Resize, since it decides which elements have a flag. The holder has to
    // contain the state the sender used as baseline: if the sender compared against 3 elements and
    // this array held 2, the third flag would be taken for element data and everything after it
    // would be misread.
    const std::uint32_t previous = GetCount(holder);
    bool sameCount = false;
    message.ReadBool(sameCount);
    if (!sameCount) {
        std::uint32_t count = 0;
        // With 10 bytes unread this is 80, and a count above kMaxListCount may not exceed it. A
        // null m_pMessageCountLimit means that the array sets no limit of its own.
        const std::uint64_t bitsLeft = 8ull * (message.GetSize() - message.GetReadPosition());
        // Elements may take no bits at all, so only a count that the data could not even begin
        // to describe is refused; up to the list limit is always accepted.
        if (!message.ReadU32(count) || (count > CMessageBlock::kMaxListCount && count > bitsLeft) ||
            (m_pMessageCountLimit && count > m_pMessageCountLimit()))
            message.ReportBadMessage(message.GetReaderList(), "");
        Resize(holder, count);
    }
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i) {
        if (i < previous) {
            bool unchanged = false;
            message.ReadBool(unchanged);
            // An unchanged element has no data in the message and keeps the value it already has
            // here.
            if (unchanged)
                continue;
        }
        m_pElement->ReadFromMessage(GetElement(holder, i), message);
    }
}
