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

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/PropertyValueArrays.h"
#include "rpg/core/arrays/VirtualArray.h"

class CObjectArrayProperty : public CProperty {
public:
    CObjectArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                         std::uint32_t pointerOffset, CClassInfo* elementClass, std::uint32_t descriptionFlag,
                         CVirtualArrayBase* itemNames);
    CObjectArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                         std::uint32_t capacityOffset, std::uint32_t pointerOffset, std::uint32_t memberOffset,
                         CClassInfo* elementClass, std::uint32_t descriptionFlag, CVirtualArrayBase* itemNames);

    CClassInfo*   GetElementClass() const { return m_pElementClass; }
    std::uint32_t GetCount(const void* holder) const;
    CObject*      GetObject(const void* holder, std::uint32_t index) const;  // index below the count

    // New objects are inserted at `at` (removed from `at` when shrinking); -1 is the end.
    void Resize(void* holder, std::uint32_t count, std::uint32_t at = kNoIndex) const;
    virtual void SetCountFromText(void* holder, const char* text) const;

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return false; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    void       ConstructValue(void* holder) const override;
    void       DestroyValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    void       NotifyLoaded(void* holder, bool withContext) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    bool       IsDefault(const void* holder) const override;
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       ResolveReferences(void* holder) const override;
    void       Visit(void* holder, CObjectVisitor& visitor) const override;

private:
    using SArray = SArrayView<CObject>;  // the owner's pointer, count and capacity

    SArray   View(const void* holder) const;
    void     Store(void* holder, CObject* objects, std::uint32_t count, std::uint32_t capacity) const;
    CObject* At(CObject* objects, std::uint32_t index) const;
    // Replaces the objects by a new block of `count` fresh objects.
    void     Recreate(void* holder, std::uint32_t count) const;
    // Reads one nested object block into a scratch object of the element class and drops it.
    void     SkipItem(CFileStream& stream) const;

    std::uint32_t      m_nCountOffset;
    std::uint32_t      m_nCapacityOffset;
    std::uint32_t      m_nPointerOffset;
    CClassInfo*        m_pElementClass;
    std::uint32_t      m_nElementSize;
    CVirtualArrayBase* m_pItemNames;
};
