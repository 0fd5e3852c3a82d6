/*
 * Stores an array of objects of one class in a single block and gives it its text and binary
 * forms. Resizing and copying run through the base class, which calls back here to make blocks and
 * to move or reset objects; the readers mostly bypass that and recreate the block at the declared
 * size. An item-name source changes the rules throughout: the names then fix the count, and stored
 * items find their element by name instead of by order. Making a block can fail and leave the
 * array empty, so the readers check the count again before using an element.
 */
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/streams/BorrowedLine.h"
#include "rpg/core/streams/ObjectLoadContexts.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstring>
#include <string_view>

namespace {

constexpr const char* kArrayItem = "Array Item";
// Every object's binary form starts with its format tag and class version.
constexpr std::int64_t kLeastObjectBytes = 8;

// "Array Count=..." or "Item Count=...": the text after the '=', else null.
const char* CountLineValue(const char* line)
{
    // Both spellings are accepted in any letter case; WriteValueText writes the first.
    for (const std::string_view prefix : {std::string_view("Array Count="), std::string_view("Item Count=")}) {
        if (StrCompareNoCaseN(line, prefix.data(), prefix.size()) == 0)
            return line + prefix.size();
    }
    return nullptr;
}

}  // namespace

CObjectArrayProperty::CObjectArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                                           std::uint32_t pointerOffset, CClassInfo* elementClass,
                                           std::uint32_t descriptionFlag, CVirtualArrayBase* itemNames)
    : CObjectArrayProperty(name, countOffset, memberSize, kNoArrayCapacity, pointerOffset, countOffset, elementClass,
                           descriptionFlag, itemNames)
{
}

// The distance between elements is the class's instance size, so elementClass must not be null
// here.
CObjectArrayProperty::CObjectArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                                           std::uint32_t capacityOffset, std::uint32_t pointerOffset,
                                           std::uint32_t memberOffset, CClassInfo* elementClass,
                                           std::uint32_t descriptionFlag, CVirtualArrayBase* itemNames)
    : CArrayPropertyBase(name, memberOffset, memberSize, descriptionFlag, countOffset, capacityOffset, pointerOffset,
                         elementClass->GetInstanceSize(), itemNames),
      m_pElementClass(elementClass)
{
}

CProperty* CObjectArrayProperty::Clone() const { return new CObjectArrayProperty(*this); }

// ---- storage --------------------------------------------------------------------------------------

CObject* CObjectArrayProperty::At(char* block, std::uint32_t index) const
{
    return GetObjectArrayElement(reinterpret_cast<CObject*>(block), index, GetElementSize());
}

// The index is not checked; callers keep it below the count.
CObject* CObjectArrayProperty::GetObject(const void* holder, std::uint32_t index) const
{
    return At(View(holder).m_pElements, index);
}

void CObjectArrayProperty::Recreate(void* holder, std::uint32_t count) const
{
    // Nothing is carried over, which spares the element by element copying of a resize. Count and
    // capacity both become the requested number, or 0 if the block cannot be made.
    DestroyValue(holder);
    char* block = NewBlock(count);
    Store(holder, block, block ? count : 0, block ? count : 0);
}

std::uint32_t CObjectArrayProperty::ChooseCapacity(const SArray& old, std::uint32_t count, bool) const
{
    if (!HasCapacityField())
        return count;
    // The capacity does not shrink here: with room for 8, any count up to 8 keeps the block. Going
    // from 4 full slots to 5 elements asks for 10, so repeated appends seldom copy. The request
    // for an exact size is ignored.
    return old.m_pElements && count <= old.m_nCapacity ? old.m_nCapacity : 2 * count;
}

char* CObjectArrayProperty::NewBlock(std::uint32_t capacity) const
{
    // The whole capacity is created as objects, not just the count, because later moves and resets
    // call methods on slots beyond the current count.
    return capacity ? reinterpret_cast<char*>(m_pElementClass->CreateArray(capacity, 0, 0)) : nullptr;
}

void CObjectArrayProperty::FreeBlock(char* block, std::uint32_t) const
{
    DeleteObjectArray(reinterpret_cast<CObject*>(block));
}

void CObjectArrayProperty::MoveElement(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from) const
{
    // Copies properties from one live object to another; the source object stays in its slot with
    // its old values until it is overwritten, reset or deleted with its block.
    At(toBlock, to)->CopyPropertiesFrom(*At(fromBlock, from));
}

void CObjectArrayProperty::InitializeElement(char* block, std::uint32_t index) const
{
    // The slot may still hold the values of an element that was moved away or removed earlier, so
    // an inserted element has to be reset.
    At(block, index)->ResetToDefaults();
}

// A removed object stays alive in its slot, to be reused by a later growth or deleted with the
// block.
void CObjectArrayProperty::DiscardElement(char*, std::uint32_t) const {}

void CObjectArrayProperty::CopyElement(void* destination, const void* source, const CArrayPropertyBase& from,
                                       std::uint32_t index) const
{
    // The cast relies on CopyValue having checked the property's kind before it calls CopyArray.
    const auto& other = static_cast<const CObjectArrayProperty&>(from);
    GetObject(destination, index)->CopyPropertiesFrom(*other.GetObject(source, index));
}

void CObjectArrayProperty::Resize(void* holder, std::uint32_t count, std::uint32_t at) const
{
    ResizeArray(holder, count, at, false);
}

void CObjectArrayProperty::SetCountFromText(void* holder, const char* text) const
{
    Resize(holder, CountFromText(text, nullptr));
}

// ---- values ---------------------------------------------------------------------------------------

void CObjectArrayProperty::SetToDefault(void* holder) const
{
    // Destroying first makes every named element a newly inserted one, so that the resize resets
    // them all. Without names the array stays empty.
    DestroyValue(holder);
    ResizeToItemNames(holder);
}

void CObjectArrayProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // A source property of another kind leaves the destination unchanged.
    if (const auto* from = dynamic_cast<const CObjectArrayProperty*>(&sourceProperty))
        CopyArray(destination, source, *from);
}

void CObjectArrayProperty::NotifyLoaded(void* holder, bool withContext) const
{
    // The count is read once, so OnLoaded must not shrink this array.
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i) {
        CObject* object = GetObject(holder, i);
        CObjectLoadContext context(&object);
        object->OnLoaded(withContext ? &context : nullptr);
    }
}

void CObjectArrayProperty::ResolveReferences(void* holder) const
{
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i)
        GetObject(holder, i)->ResolveReferences();
}

void CObjectArrayProperty::Visit(void* holder, CObjectVisitor& visitor) const
{
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i)
        GetObject(holder, i)->Visit(visitor);
}

// ---- text form ------------------------------------------------------------------------------------

void CObjectArrayProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const std::uint32_t count = GetCount(holder);
    stream.WriteLine("Array");
    stream.WriteLine("{");
    stream.Indent();
    CStr line;
    // The count precedes the items so that the reader can size the array before the first one.
    // With item names the reader ignores this line.
    line.Format("Array Count=%u", count);
    stream.WriteLine(line);
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* name = GetItemNames() ? GetItemNames()->GetItemName(i) : kArrayItem;
        stream.WriteText(name ? name : "");
        stream.WriteChar('=');
        GetObject(holder, i)->WriteText(stream, true);
    }
    stream.Unindent();
    stream.WriteLine("}");
}

void CObjectArrayProperty::SkipItem(CFileStream& stream) const
{
    // Loading into a throwaway object consumes exactly what a kept item would, leaving the stream
    // at the next item line.
    CObject* scratch = m_pElementClass->CreateInstance(0, 0);
    if (!scratch) {
        SkipObjectBlock(stream);
        return;
    }
    scratch->LoadFromStream(stream);
    delete scratch;
}

void CObjectArrayProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    if (!stream) {
        SetCountFromText(holder, text);
        return;
    }
    // Named elements keep their present values, and only those the block mentions are loaded over.
    // Without names the old elements go, so that items without a count line append from 0.
    if (!GetItemNames())
        Resize(holder, 0);
    CBorrowedLine borrowed;
    CStr& line = borrowed.Get();
    stream->ReadLine(line);  // the "{"
    bool counted = false;
    std::uint32_t next = 0;
    while (stream->ReadLine(line)) {
        const char* lineText = SkipWhitespace(line.GetCString());
        if (*lineText == 0 || *lineText == '}')  // a blank line ends the block too
            return;
        if (const char* countText = CountLineValue(lineText)) {
            if (!GetItemNames()) {
                const std::uint32_t count = CountFromText(countText, stream);
                const SArray array = View(holder);
                // An array emptied above but still with capacity 8 is recreated with exactly 3
                // objects for a count of 3. A repeated line with the same count keeps the objects,
                // and the following items load over them from the first.
                if (count != array.m_nCount || (HasCapacityField() && count != array.m_nCapacity))
                    Recreate(holder, count);
                counted = true;
                next = 0;
            }
            continue;
        }
        CObject* object = nullptr;
        if (GetItemNames()) {
            const char* equals = std::strchr(lineText, '=');
            // The name is what stands before the '=', or the whole line if there is none.
            const CStr name(lineText, equals ? static_cast<int>(equals - lineText) : static_cast<int>(std::strlen(lineText)));
            const std::uint32_t index = GetItemNames()->FindIndexByName(name.GetCString(), 0);
            if (index < GetCount(holder))
                object = GetObject(holder, index);
        } else if (!counted) {
            const std::uint32_t count = GetCount(holder);
            Resize(holder, count + 1);
            // A failed resize empties the array, so only a count that really rose proves that the
            // new slot exists.
            if (GetCount(holder) > count)
                object = GetObject(holder, count);
        } else if (next < GetCount(holder)) {
            object = GetObject(holder, next++);
        }
        // Items past the declared count or of unknown names are read and dropped.
        if (object)
            object->LoadFromStream(*stream);
        else
            SkipItem(*stream);
    }
}

// ---- binary form ----------------------------------------------------------------------------------

void CObjectArrayProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    const std::uint32_t count = GetCount(holder);
    // The count goes first, then for each element its entry name, if there is a source, and its
    // object form; ReadBinary depends on this order.
    stream.WriteDword(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (GetItemNames()) {
            const char* name = GetItemNames()->GetItemName(i);
            stream.WriteCountedString(name ? name : "");
        }
        GetObject(holder, i)->WriteBinary(stream);
    }
}

bool CObjectArrayProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    std::uint32_t stored = 0;
    if (!stream.ReadDword(stored))
        return false;
    if (!GetItemNames()) {
        // The product is taken in 64 bits so that a huge count cannot wrap. A count of 100 needs
        // at least 800 bytes, so with 500 left the read fails before anything is allocated.
        if (std::int64_t(stored) * kLeastObjectBytes > std::int64_t(stream.GetSize()) - stream.GetPosition())
            return false;
        Recreate(holder, stored);
        // A failure part way leaves the array at its full count, with the remaining elements as
        // they were created.
        for (std::uint32_t i = 0; i < GetCount(holder); ++i)
            if (!GetObject(holder, i)->ReadBinary(stream))
                return false;
        // If the block could not be made the count is 0, which fails the read unless 0 was stored.
        return GetCount(holder) == stored;
    }
    // The names decide the size, not the stored count, so data written with a different list of
    // names still lands on the matching elements.
    Recreate(holder, GetItemNames()->GetCount());
    const std::uint32_t count = GetCount(holder);
    // Recreate does not run InitializeElement, so elements that the stream does not mention get
    // their defaults here.
    for (std::uint32_t i = 0; i < count; ++i)
        GetObject(holder, i)->ResetToDefaults();
    char name[1024];
    // The stored count sizes nothing here; a count that is too large ends at the first failed
    // read. A name that occurs twice reads into the same element again.
    for (std::uint32_t k = 0; k < stored; ++k) {
        if (!stream.ReadCountedStringInto(name, sizeof name))
            return false;
        const std::uint32_t index = GetItemNames()->FindIndexByName(name, k);
        // An unknown name fails the whole read, whereas the text form skips such an item.
        if (index >= count || !GetObject(holder, index)->ReadBinary(stream))
            return false;
    }
    return true;
}
