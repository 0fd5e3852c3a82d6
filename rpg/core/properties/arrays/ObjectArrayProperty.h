#pragma once
// CObjectArrayProperty
//
// A counted array of objects of one class, stored one after another in a block that the class
// descriptor creates (every slot a constructed object) and deletes. An item-name source (a
// virtual array) may name object i after its entry i. Text: an "Array" block with an
// "Array Count" line and one nested object block per item, named "Array Item" or after the entry;
// binary: the count, then per object its entry name (with a source) and its binary form. Never
// sent over the network; two arrays always count as equal.
//
// Contract: counts from files are checked before anything is allocated (a binary count beyond
// the bytes that remain fails the read; a text count is limited by what remains of the stream),
// and items beyond a text count, or of names the source does not know, are read into a scratch
// object and dropped: nothing is written past the array. Main thread only.

#include "rpg/core/properties/arrays/ArrayPropertyBase.h"

class CObjectArrayProperty : public CArrayPropertyBase {
public:
    CObjectArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                         std::uint32_t pointerOffset, CClassInfo* elementClass, std::uint32_t descriptionFlag,
                         CVirtualArrayBase* itemNames);
    CObjectArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                         std::uint32_t capacityOffset, std::uint32_t pointerOffset, std::uint32_t memberOffset,
                         CClassInfo* elementClass, std::uint32_t descriptionFlag, CVirtualArrayBase* itemNames);

    CClassInfo*   GetElementClass() const { return m_pElementClass; }
    CObject*      GetObject(const void* holder, std::uint32_t index) const;  // index below the count

    // New objects are inserted at `at` (removed from `at` when shrinking); -1 is the end.
    void Resize(void* holder, std::uint32_t count, std::uint32_t at = kNoIndex) const;
    virtual void SetCountFromText(void* holder, const char* text) const;

    CProperty* Clone() const override;
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    void       SetToDefault(void* holder) const override;
    void       NotifyLoaded(void* holder, bool withContext) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       ResolveReferences(void* holder) const override;
    void       Visit(void* holder, CObjectVisitor& visitor) const override;

private:
    // The capacity stays while it suffices, else it becomes twice the count (exactly the count
    // without a capacity field).
    std::uint32_t ChooseCapacity(const SArray& old, std::uint32_t count, bool exact) const override;
    char*         NewBlock(std::uint32_t capacity) const override;
    void          FreeBlock(char* block, std::uint32_t capacity) const override;
    // Objects move by copying their properties; removed ones at the end of a kept block stay
    // constructed, and inserted ones are reset to their defaults.
    void          MoveElement(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from) const override;
    void          InitializeElement(char* block, std::uint32_t index) const override;
    void          DiscardElement(char* block, std::uint32_t index) const override;
    void          CopyElement(void* destination, const void* source, const CArrayPropertyBase& from,
                              std::uint32_t index) const override;

    CObject* At(char* block, std::uint32_t index) const;
    // Replaces the objects by a new block of `count` fresh objects.
    void     Recreate(void* holder, std::uint32_t count) const;
    // Reads one nested object block into a scratch object of the element class and drops it.
    void     SkipItem(CFileStream& stream) const;

    CClassInfo* m_pElementClass;  // borrowed: a class descriptor
};
