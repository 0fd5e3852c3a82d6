/*
 * Manages the storage of a counted array through the owner's pointer, count and optional capacity
 * fields. A resize reads those fields into a view, obtains a block if needed, moves, discards and
 * initializes elements through the kind's virtual operations, and stores the result last. Copying
 * and sizing by item names are built on that one resize. The property keeps offsets and sizes
 * rather than element data, so the holder's fields must have been set up by ConstructValue before
 * the other operations read them.
 */
#include "rpg/core/properties/arrays/ArrayPropertyBase.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/properties/values/ScalarProperties.h"

#include <algorithm>

std::uint32_t CountFromText(const char* text, CFileStream* stream)
{
    const std::int32_t count = ParseIntText(text);
    if (count <= 0)
        return 0;
    if (!stream)
        return static_cast<std::uint32_t>(count);
    // A position beyond the size counts as nothing left. A line asking for 5000 elements with 120
    // bytes left yields 120.
    const std::int64_t remaining = std::max<std::int64_t>(0, std::int64_t(stream->GetSize()) - stream->GetPosition());
    return static_cast<std::uint32_t>(std::min<std::int64_t>(count, remaining));
}

CArrayPropertyBase::CArrayPropertyBase(const char* name, std::uint32_t memberOffset, std::uint32_t memberSize,
                                       std::uint32_t descriptionFlag, std::uint32_t countOffset,
                                       std::uint32_t capacityOffset, std::uint32_t pointerOffset,
                                       std::uint32_t elementSize, CVirtualArrayBase* itemNames)
    : CProperty(name, nullptr, memberOffset, memberSize, descriptionFlag),
      m_nCountOffset(countOffset),
      m_nCapacityOffset(capacityOffset),
      m_nPointerOffset(pointerOffset),
      m_nElementSize(elementSize),
      m_pItemNames(itemNames)
{
}

CArrayPropertyBase::SArray CArrayPropertyBase::View(const void* holder) const
{
    return ViewArrayFields<char>(holder, m_nPointerOffset, m_nCountOffset, m_nCapacityOffset);
}

void CArrayPropertyBase::Store(void* holder, char* block, std::uint32_t count, std::uint32_t capacity) const
{
    StoreArrayFields(holder, m_nPointerOffset, m_nCountOffset, m_nCapacityOffset, block, count, capacity);
}

std::uint32_t CArrayPropertyBase::GetCount(const void* holder) const { return View(holder).m_nCount; }

void CArrayPropertyBase::ResizeArray(void* holder, std::uint32_t count, std::uint32_t at, bool exact) const
{
    const SArray old = View(holder);
    if (count == old.m_nCount)
        return;
    const bool growing = count > old.m_nCount;
    const std::uint32_t changed = growing ? count - old.m_nCount : old.m_nCount - count;
    // An index past the end is pulled back to it. Growing 3 to 5 at 1 gives position 1 and changed
    // 2: old elements 1 and 2 land in 3 and 4, and slots 1 and 2 are initialized. Shrinking 5 to 3
    // at 1 discards 1 and 2 and moves 3 and 4 down.
    const std::uint32_t position = std::min(at, growing ? old.m_nCount : count);
    const std::uint32_t capacity = ChooseCapacity(old, count, exact);

    char* block = old.m_pElements;
    if (capacity != old.m_nCapacity || !block) {
        block = NewBlock(capacity);
        // Nothing has moved yet, so the old block is still whole for DestroyValue to discard and
        // free. Callers learn of the failure only from the count, which is then 0.
        if (!block && capacity) {
            DestroyValue(holder);
            return;
        }
        MoveElements(block, 0, old.m_pElements, 0, position);
    }
    // Elements after the gap shift.
    if (growing) {
        MoveElements(block, position + changed, old.m_pElements, position, old.m_nCount - position);
    } else {
        // Discarding comes before the move, which in place lands on these very slots.
        for (std::uint32_t i = position; i < position + changed; ++i)
            DiscardElement(old.m_pElements, i);
        MoveElements(block, position, old.m_pElements, position + changed, old.m_nCount - position - changed);
    }
    if (block != old.m_pElements)
        FreeBlock(old.m_pElements, old.m_nCapacity);
    // Initializing waits for the moves, because in place the gap's slots still held elements that
    // had to be carried up.
    if (growing)
        for (std::uint32_t i = position; i < position + changed; ++i)
            InitializeElement(block, i);
    Store(holder, block, count, capacity);
}

void CArrayPropertyBase::MoveElements(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from,
                                      std::uint32_t count) const
{
    // Within one block a run moving up goes last element first, so that no element lands on one
    // not yet moved.
    if (toBlock == fromBlock && to > from) {
        for (std::uint32_t i = count; i-- > 0;)
            MoveElement(toBlock, to + i, fromBlock, from + i);
    } else {
        for (std::uint32_t i = 0; i < count; ++i)
            MoveElement(toBlock, to + i, fromBlock, from + i);
    }
}

void CArrayPropertyBase::CopyArray(void* destination, const void* source, const CArrayPropertyBase& from) const
{
    // Copying an array onto itself would empty it before it was read.
    if (destination == source)
        return;
    const std::uint32_t count = from.GetCount(source);
    // Emptying first leaves no old elements for the growth to carry over.
    ResizeArray(destination, 0, kNoIndex, false);
    ResizeArray(destination, count, kNoIndex, false);
    // The count is read back, since a block that could not be made leaves the destination empty.
    for (std::uint32_t i = 0, copied = GetCount(destination); i < copied; ++i)
        CopyElement(destination, source, from, i);
}

void CArrayPropertyBase::ResizeToItemNames(void* holder) const
{
    if (m_pItemNames)
        ResizeArray(holder, m_pItemNames->GetCount(), kNoIndex, false);
}

// Overwrites the fields without reading them, so it suits raw memory but would leak a block
// already held.
void CArrayPropertyBase::ConstructValue(void* holder) const { Store(holder, nullptr, 0, 0); }

void CArrayPropertyBase::DestroyValue(void* holder) const
{
    const SArray array = View(holder);
    for (std::uint32_t i = 0; i < array.m_nCount; ++i)
        DiscardElement(array.m_pElements, i);
    FreeBlock(array.m_pElements, array.m_nCapacity);
    Store(holder, nullptr, 0, 0);
}

bool CArrayPropertyBase::IsDefault(const void* holder) const { return GetCount(holder) == 0; }

void CArrayPropertyBase::GetValueText(const void* holder, CStr& text) const
{
    text.Format("%d", static_cast<int>(GetCount(holder)));
}
