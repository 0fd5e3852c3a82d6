#pragma once
// CDynamicValueList, CDynamicPropertiesProperty
//
// An object's dynamic values: (property, value block) pairs, at most one per property, in a
// small list from the pooled allocator that the object creates on demand and owns. A value block
// is the property's NewValue, constructed with ConstructValue; removing it runs DestroyValue and
// DeleteValue.
//
// "Dynamic Properties" is the one property of CObject, a CDynamicPropertiesProperty over the
// list pointer. In text it is the count followed by a braced block of property lines, one per
// value; in binary the count and, per value, the property's name as a counted string and its
// binary form. Names that the class does not offer as dynamic properties go to the object's
// ReadCustomProperties (text) or fail the read (binary).
//
// Contract: the list and its blocks belong to the object; holders passed to the property are
// objects. Main thread only.

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/properties/Property.h"

#include <cstdint>

class CDynamicValueList : public CPooledObject {
public:
    struct SPair {
        const CProperty* m_pProperty;  // borrowed: the class's dynamic property
        void*            m_pValue;  // owned
    };

    CDynamicValueList() = default;
    ~CDynamicValueList();                       // destroys and frees every value

    std::uint32_t GetCount() const              { return m_Pairs.GetCount(); }
    const SPair&  GetPair(std::uint32_t i) const { return m_Pairs[i]; }
    void*         Find(const CProperty& property) const;
    void*         Add(const CProperty& property);   // a new constructed block; the caller checked Find
    bool          Remove(const CProperty& property);

private:
    CPooledArray<SPair> m_Pairs;
};

class CDynamicPropertiesProperty : public CProperty {
public:
    CDynamicPropertiesProperty(const char* name, std::uint32_t fieldOffset);

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return false; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;
    void       DestroyValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    void       NotifyLoaded(void* holder, bool withContext) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    bool       ShouldWrite(const void* holder) const override;
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;
    void       ResolveReferences(void* holder) const override;
    void       Visit(void* holder, CObjectVisitor& visitor) const override;

private:
    static CDynamicValueList*& ListOf(void* holder, const CProperty& property);
    static CDynamicValueList*  ListOf(const void* holder, const CProperty& property);
};
