#pragma once
// CArrayPropertyBase
//
// What the two counted-array kinds share (CArrayProperty, whose elements an element property
// describes, and CObjectArrayProperty, whose elements are objects of one class): the owner's
// fields (element pointer, 32-bit count, optionally a 32-bit capacity), an optional item-name
// source, and the logic of resizing around a gap, copying and resetting. Each kind supplies its
// element operations: its capacity rule, how a block is made and freed, how an element moves to
// another slot, and what an inserted or a removed element becomes.
//
// Contract: elements lie the element size apart in their block; a kind's FreeBlock frees a block
// whatever its slots hold after the moves and discards of a resize. Main thread only.

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/arrays/PropertyValueArrays.h"

// The element count that a count line of an array block asks for: not below 0 and, with a
// stream, no more than the bytes that remain of it, since every element takes a line of its own.
std::uint32_t CountFromText(const char* text, CFileStream* stream);

class CArrayPropertyBase : public CProperty {
public:
    CVirtualArrayBase* GetItemNames() const { return m_pItemNames; }
    // Names element i after entry i of the list (borrowed); a derived class re-binds an
    // inherited array this way.
    void               SetItemNames(CVirtualArrayBase* itemNames) { m_pItemNames = itemNames; }
    std::uint32_t      GetCount(const void* holder) const;

    bool IsSingleValue() const override { return false; }
    void ConstructValue(void* holder) const override;
    void DestroyValue(void* holder) const override;  // every element discarded, the block freed
    bool IsDefault(const void* holder) const override;
    void GetValueText(const void* holder, CStr& text) const override;

protected:
    using SArray = SArrayView<char>;  // the owner's pointer, count and capacity

    CArrayPropertyBase(const char* name, std::uint32_t memberOffset, std::uint32_t memberSize,
                       std::uint32_t descriptionFlag, std::uint32_t countOffset, std::uint32_t capacityOffset,
                       std::uint32_t pointerOffset, std::uint32_t elementSize, CVirtualArrayBase* itemNames);

    SArray        View(const void* holder) const;
    void          Store(void* holder, char* block, std::uint32_t count, std::uint32_t capacity) const;
    bool          HasCapacityField() const { return m_nCapacityOffset != kNoArrayCapacity; }
    std::uint32_t GetElementSize() const   { return m_nElementSize; }
    char*         SlotAt(char* block, std::uint32_t index) const { return block + std::size_t(index) * m_nElementSize; }

    // New elements are inserted at `at` (removed from `at` when shrinking); kNoIndex is the end.
    // `exact` asks the capacity rule for no spare room. When the kind cannot make a new block,
    // the array is emptied.
    void ResizeArray(void* holder, std::uint32_t count, std::uint32_t at, bool exact) const;
    // Empties the destination, sizes it as `from`'s array in `source` (a property of the same
    // kind) and copies element by element.
    void CopyArray(void* destination, const void* source, const CArrayPropertyBase& from) const;
    // With an item-name source, one element per name.
    void ResizeToItemNames(void* holder) const;
    // Moves `count` elements as MoveElement moves each; within one block the run may overlap
    // where it lands. A kind may move a whole run at once.
    virtual void MoveElements(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from,
                              std::uint32_t count) const;

private:
    virtual std::uint32_t ChooseCapacity(const SArray& old, std::uint32_t count, bool exact) const = 0;
    virtual char* NewBlock(std::uint32_t capacity) const = 0;  // null for 0, or when it cannot be made
    virtual void  FreeBlock(char* block, std::uint32_t capacity) const = 0;  // null is ignored
    virtual void  MoveElement(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from) const = 0;
    virtual void  InitializeElement(char* block, std::uint32_t index) const = 0;  // an inserted element
    virtual void  DiscardElement(char* block, std::uint32_t index) const = 0;     // a removed element
    virtual void  CopyElement(void* destination, const void* source, const CArrayPropertyBase& from,
                              std::uint32_t index) const = 0;

    std::uint32_t      m_nCountOffset;
    std::uint32_t      m_nCapacityOffset;
    std::uint32_t      m_nPointerOffset;
    std::uint32_t      m_nElementSize;
    CVirtualArrayBase* m_pItemNames;  // borrowed
};
