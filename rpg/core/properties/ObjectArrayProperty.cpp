/*
 * Keeps a counted array of objects inside a holder, as a pointer, a count and, in some layouts, a
 * capacity. View reads those fields and Store writes them back; Resize keeps the surviving
 * objects, while Recreate throws them all away. The text and binary readers size the array first
 * and then let each object load itself. With a list of item names the list fixes the slots and
 * items are matched by name; without one they are taken in order.
 */
#include "rpg/core/properties/ObjectArrayProperty.h"

#include "rpg/core/properties/ArrayProperty.h"
#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/files/FileStream.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/streams/ObjectLoadContexts.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/core/text/TextRoutines.h"

#include <algorithm>
#include <cstring>

namespace {

// Written before each item when there is no name list. The reader does not check it, as items are
// then placed by order.
constexpr const char* kArrayItem = "Array Item";
// Every object's binary form starts with its format tag and class version.
constexpr std::int64_t kLeastObjectBytes = 8;

// Room for the item lines of a block, so that reading them allocates once per block.
constexpr int kItemLineReserve = 60;

// "Array Count=..." or "Item Count=...": the text after the '=', else null.
const char* CountLineValue(const char* line)
{
    // Either spelling is accepted, in any letter case; WriteValueText writes the first.
    for (const char* prefix : {"Array Count=", "Item Count="}) {
        const std::size_t length = std::strlen(prefix);
        if (StrCompareNoCaseN(line, prefix, length) == 0)
            return line + length;
    }
    return nullptr;
}

}  // namespace

// For a layout without a capacity field. The count's offset also serves as the offset of the whole
// member.
CObjectArrayProperty::CObjectArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                                           std::uint32_t pointerOffset, CClassInfo* elementClass,
                                           std::uint32_t descriptionFlag, CVirtualArrayBase* itemNames)
    : CObjectArrayProperty(name, countOffset, memberSize, kNoArrayCapacity, pointerOffset, countOffset, elementClass,
                           descriptionFlag, itemNames)
{
}

// The element class must not be null, since its instance size is read here. That size is the
// stride between elements.
CObjectArrayProperty::CObjectArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                                           std::uint32_t capacityOffset, std::uint32_t pointerOffset,
                                           std::uint32_t memberOffset, CClassInfo* elementClass,
                                           std::uint32_t descriptionFlag, CVirtualArrayBase* itemNames)
    : CProperty(name, nullptr, memberOffset, memberSize, descriptionFlag),
      m_nCountOffset(countOffset),
      m_nCapacityOffset(capacityOffset),
      m_nPointerOffset(pointerOffset),
      m_pElementClass(elementClass),
      m_nElementSize(elementClass->GetInstanceSize()),
      m_pItemNames(itemNames)
{
}

CProperty* CObjectArrayProperty::Clone() const { return new CObjectArrayProperty(*this); }

// ---- storage --------------------------------------------------------------------------------------

CObjectArrayProperty::SArray CObjectArrayProperty::View(const void* holder) const
{
    return ViewArrayFields<CObject>(holder, m_nPointerOffset, m_nCountOffset, m_nCapacityOffset);
}

void CObjectArrayProperty::Store(void* holder, CObject* objects, std::uint32_t count, std::uint32_t capacity) const
{
    StoreArrayFields(holder, m_nPointerOffset, m_nCountOffset, m_nCapacityOffset, objects, count, capacity);
}

// The elements are of a class known only at run time, so plain indexing would step by the size of
// CObject and miss the later objects.
CObject* CObjectArrayProperty::At(CObject* objects, std::uint32_t index) const
{
    return GetObjectArrayElement(objects, index, m_nElementSize);
}

std::uint32_t CObjectArrayProperty::GetCount(const void* holder) const { return View(holder).m_nCount; }

// The index is not checked; callers compare it with GetCount first.
CObject* CObjectArrayProperty::GetObject(const void* holder, std::uint32_t index) const
{
    return At(View(holder).m_pElements, index);
}

// The old objects are deleted before the new ones are made, so nothing carries over. If creation
// fails the array is left empty, and callers have to look at GetCount again.
void CObjectArrayProperty::Recreate(void* holder, std::uint32_t count) const
{
    DeleteObjectArray(View(holder).m_pElements);
    CObject* objects = count ? m_pElementClass->CreateArray(count, 0, 0) : nullptr;
    if (!objects)
        count = 0;
    Store(holder, objects, count, count);
}

// Opens or closes a gap at the given position. Growing 3 objects to 5 at 1 moves 2 to 4 and 1 to
// 3, then resets 1 and 2. Shrinking 5 to 3 at 1 drops 1 and 2 and moves 3 to 1 and 4 to 2.
void CObjectArrayProperty::Resize(void* holder, std::uint32_t count, std::uint32_t at) const
{
    const SArray old = View(holder);
    if (count == old.m_nCount)
        return;
    const bool growing = count > old.m_nCount;
    const std::uint32_t changed = growing ? count - old.m_nCount : old.m_nCount - count;
    // A position past the end is pulled back, so growth then appends and shrinking drops the last
    // objects.
    const std::uint32_t position = std::min(at, growing ? old.m_nCount : count);

    CObject* objects = old.m_pElements;
    std::uint32_t capacity = old.m_nCapacity;
    // Only a layout with a capacity field can reuse its block. Without one, every change of count
    // makes a new block.
    const bool fits = m_nCapacityOffset != kNoArrayCapacity && objects && count <= old.m_nCapacity;
    if (!fits) {
        // Room for twice the count saves later allocations: going from 4 to 5 in a full block
        // makes room for 10.
        capacity = m_nCapacityOffset != kNoArrayCapacity ? 2 * count : count;
        objects = capacity ? m_pElementClass->CreateArray(capacity, 0, 0) : nullptr;
        // Zeroing the count as well makes the copy loops below do nothing, and the array ends up
        // empty.
        if (!objects)
            capacity = count = 0;
        // Only a new block needs the objects before the gap copied; in a kept block they are
        // already in place.
        for (std::uint32_t i = 0; i < std::min(position, count); ++i)
            At(objects, i)->CopyPropertiesFrom(*At(old.m_pElements, i));
    }
    if (count > 0) {
        // Objects after the gap shift; within a kept block the move runs away from the gap.
        if (growing) {
            // Runs from the last object down, since in a kept block an upward pass would overwrite
            // objects that have not been moved yet.
            for (std::uint32_t i = old.m_nCount; i-- > position;)
                At(objects, i + changed)->CopyPropertiesFrom(*At(old.m_pElements, i));
            // In a kept block these slots still hold moved or formerly dropped objects, so they
            // are reset before they count as new.
            for (std::uint32_t i = position; i < position + changed; ++i)
                At(objects, i)->ResetToDefaults();
        } else {
            for (std::uint32_t i = position + changed; i < old.m_nCount; ++i)
                At(objects, i - changed)->CopyPropertiesFrom(*At(old.m_pElements, i));
        }
    }
    // The old block is the source of the copies above, so it can go only now, and only if it was
    // replaced.
    if (objects != old.m_pElements)
        DeleteObjectArray(old.m_pElements);
    Store(holder, objects, count, capacity);
}

void CObjectArrayProperty::SetCountFromText(void* holder, const char* text) const
{
    Resize(holder, CountFromText(text, nullptr));
}

// ---- values ---------------------------------------------------------------------------------------

void CObjectArrayProperty::ConstructValue(void* holder) const { Store(holder, nullptr, 0, 0); }

// The fields are cleared after the delete, so a second call finds an empty array and not a stale
// pointer.
void CObjectArrayProperty::DestroyValue(void* holder) const
{
    DeleteObjectArray(View(holder).m_pElements);
    Store(holder, nullptr, 0, 0);
}

void CObjectArrayProperty::SetToDefault(void* holder) const
{
    DestroyValue(holder);
    // With a name list the default is one object for each name, so that every name has its slot.
    if (m_pItemNames)
        Resize(holder, m_pItemNames->GetCount());
}

void CObjectArrayProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // A property of another kind has no objects to copy. Copying a holder onto itself must stop
    // here too, because the resize to 0 below would empty the source.
    const auto* from = dynamic_cast<const CObjectArrayProperty*>(&sourceProperty);
    if (!from || destination == source)
        return;
    const std::uint32_t count = from->GetCount(source);
    // Going through 0 makes all the slots new, so Resize resets them and nothing of the old
    // contents stays under the copied properties.
    Resize(destination, 0);
    Resize(destination, count);
    // The count is asked of the destination, so a failed creation copies nothing.
    for (std::uint32_t i = 0; i < GetCount(destination); ++i)
        GetObject(destination, i)->CopyPropertiesFrom(*from->GetObject(source, i));
}

bool CObjectArrayProperty::IsDefault(const void* holder) const { return GetCount(holder) == 0; }

void CObjectArrayProperty::NotifyLoaded(void* holder, bool withContext) const
{
    for (std::uint32_t i = 0, count = GetCount(holder); i < count; ++i) {
        CObject* object = GetObject(holder, i);
        // The context refers to this local pointer and both last for one pass of the loop, so
        // OnLoaded must not keep it.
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

void CObjectArrayProperty::GetValueText(const void* holder, CStr& text) const
{
    text.Format("%d", static_cast<int>(GetCount(holder)));
}

// The count line comes before the items so that ReadValueText can make the whole array at once.
void CObjectArrayProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const std::uint32_t count = GetCount(holder);
    stream.WriteLine("Array");
    stream.WriteLine("{");
    stream.Indent();
    CStr line;
    line.Format("Array Count=%u", count);
    stream.WriteLine(line);
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* name = m_pItemNames ? m_pItemNames->GetItemName(i) : kArrayItem;
        stream.WriteText(name ? name : "");
        stream.WriteChar('=');
        GetObject(holder, i)->WriteText(stream, true);
    }
    stream.Unindent();
    stream.WriteLine("}");
}

// Loading into a temporary object moves the stream past the item just as a real load would, which
// leaves the next line at the next item.
void CObjectArrayProperty::SkipItem(CFileStream& stream) const
{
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
    // Without a stream there is no block to read, and the text itself is the count.
    if (!stream) {
        SetCountFromText(holder, text);
        return;
    }
    // Named arrays keep their objects, so items absent from the block keep their present values.
    if (!m_pItemNames)
        Resize(holder, 0);
    CStr line;
    line.Reserve(kItemLineReserve);
    stream->ReadLine(line);  // the "{"
    // Once a count line has been seen, items fill the slots from 0 on; before that, each item
    // appends one object.
    bool counted = false;
    std::uint32_t next = 0;
    while (stream->ReadLine(line)) {
        const char* lineText = SkipWhitespace(line.GetCString());
        if (*lineText == 0 || *lineText == '}')  // a blank line ends the block too
            return;
        if (const char* countText = CountLineValue(lineText)) {
            if (!m_pItemNames) {
                const std::uint32_t count = CountFromText(countText, stream);
                const SArray array = View(holder);
                // An array that already has the right size is kept. A layout with a capacity field
                // must match in capacity too, so the spare room left by Resize is given up here.
                if (count != array.m_nCount || (m_nCapacityOffset != kNoArrayCapacity && count != array.m_nCapacity))
                    Recreate(holder, count);
                counted = true;
                next = 0;
            }
            continue;
        }
        CObject* object = nullptr;
        if (m_pItemNames) {
            const char* equals = std::strchr(lineText, '=');
            const CStr name(lineText, equals ? static_cast<int>(equals - lineText) : static_cast<int>(std::strlen(lineText)));
            // The name is the text before the '=', or the whole line without one. An index at or
            // past the count leaves the object null, and the item is skipped.
            const std::uint32_t index = m_pItemNames->FindIndexByName(name.GetCString(), 0);
            if (index < GetCount(holder))
                object = GetObject(holder, index);
        } else if (!counted) {
            const std::uint32_t count = GetCount(holder);
            // Appending one at a time relies on the spare room: an array that starts without a
            // block allocates for item 1 (room for 2), item 3 (room for 6) and item 7 (room for
            // 14). Layouts without a capacity field allocate for each item.
            Resize(holder, count + 1);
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
    stream.WriteDword(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The name goes before the object so that the reader can find its slot even if the list
        // has since been reordered.
        if (m_pItemNames) {
            const char* name = m_pItemNames->GetItemName(i);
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
    if (!m_pItemNames) {
        // Checked before anything is allocated, so a damaged count cannot ask for a huge array.
        // With 100 bytes left, 12 objects pass (96) and 13 fail (104). The 64-bit product cannot
        // wrap for any 32-bit count.
        if (std::int64_t(stored) * kLeastObjectBytes > std::int64_t(stream.GetSize()) - stream.GetPosition())
            return false;
        Recreate(holder, stored);
        for (std::uint32_t i = 0; i < GetCount(holder); ++i)
            if (!GetObject(holder, i)->ReadBinary(stream))
                return false;
        // If creation failed the count is 0 and differs from the stored one, so the read fails; a
        // stored 0 succeeds.
        return GetCount(holder) == stored;
    }
    // The size comes from the present name list and not from the stored count, so a file with
    // fewer names still fills a complete array.
    Recreate(holder, m_pItemNames->GetCount());
    const std::uint32_t count = GetCount(holder);
    // Names that the file lacks keep these defaults.
    for (std::uint32_t i = 0; i < count; ++i)
        GetObject(holder, i)->ResetToDefaults();
    char name[1024];
    for (std::uint32_t k = 0; k < stored; ++k) {
        if (!stream.ReadCountedStringInto(name, sizeof name))
            return false;
        // An unknown name ends the read, unlike in the text form: no object length is stored by
        // which its bytes could be skipped. Items read before the failure stay loaded.
        const std::uint32_t index = m_pItemNames->FindIndexByName(name, k);
        if (index >= count || !GetObject(holder, index)->ReadBinary(stream))
            return false;
    }
    return true;
}
