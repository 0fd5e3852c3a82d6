#pragma once
// CListItemRefProperty, CVirtualArrayItemProperty
//
// A 32-bit member holding the index of an entry of a named list (a named-resource list, the
// music list ...). Text and binary carry the entry's name, looked up in the list when read; the
// network carries the index in the message block's compact list form. CListItemRefProperty asks
// its subclass for the list (GetList, which may depend on the holder); CVirtualArrayItemProperty
// searches the list given at registration.
//
// Reading a name: blank gives index 0; otherwise the list's look-up by name; then, with the
// number-text flag, a number below the list's count; then the list's fallback entry ("!Unknown
// Model") when the list has one; then, with the tolerant flag, -1 is stored, and without it a
// missing name is the fatal "Fatal Not Found Error" (the current file name carrying ":" and the
// property's name). A missing default name is reported as coming from the program. An optional
// fallback source names the entry for holders whose text gave index 0. Binary reading never
// reports: a name the list lacks gives the fallback entry, else -1.
//
// With the zero-means-none flag, index 0 stands for "no entry": it is written as blank text in
// both forms, and blank reads back as 0, so that "none" stays none under a list whose entry 0
// has another name.
//
// A name the list lacks (read as the fallback entry or, tolerantly, as -1) is kept beside the
// member for as long as the member holds what the miss stored, and it is what both forms write
// then: a file read and written again keeps the names of entries this game does not have.
//
// Contract: indexes are stored as found (-1 only with the tolerant flag); the list is not owned.
// Main thread only.

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/PropertySetter.h"

class CVirtualArrayBase;

// Names an entry for a holder whose own text named none.
class CListItemFallbackSource {
public:
    // True with the name of the entry for the holder; false when it knows none.
    virtual bool GetFallbackName(const void* holder, CStr& name) const = 0;

protected:
    ~CListItemFallbackSource() = default;
};

class CListItemRefProperty : public CProperty {
public:
    using Setter = void (*)(CObject& object, std::uint32_t index);

    CListItemRefProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                         std::uint32_t descriptionFlag, const char* defaultItemName, Setter setter);

    // The list that the member indexes, for this holder.
    virtual CVirtualArrayBase* GetList(const void* holder) const = 0;

    void SetNumberText(bool on)     { m_bNumberText = on ? 1 : 0; }
    // A subclass's copy of an inherited property may name another default entry (static text).
    void SetDefaultItem(const char* name) { m_pszDefaultItem = name; }
    void SetFileNameOnly(bool on)   { m_bFileNameOnly = on ? 1 : 0; }
    void SetTolerant(bool on)       { m_bTolerant = on ? 1 : 0; }
    void SetZeroMeansNone(bool on)  { m_bZeroMeansNone = on ? 1 : 0; }
    void SetFallbackSource(const CListItemFallbackSource* source) { m_pFallbackSource = source; }

    std::uint32_t GetIndex(const void* holder) const { return MemberAs<std::uint32_t>(holder); }
    // The object's dynamic index, or the default item's index when it carries none.
    std::uint32_t GetValue(const CObject& object) const;
    void          SetValue(CObject& object, std::uint32_t index) const;

    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;  // index 0
    void       DestroyValue(void* holder) const override;    // forgets a name the list lacked
    void       SetToDefault(void* holder) const override;
    bool       IsDefault(const void* holder) const override;
    bool       ShouldWrite(const void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;
    void       ResolveReferences(void* holder) const override;

private:
    // The index that a name stands for in the list (the steps above; may end the process).
    std::uint32_t IndexOfName(const void* holder, const char* name) const;
    std::uint32_t DefaultIndex(const void* holder) const;
    // The index of the list's fallback entry; kNoIndex when it has none.
    std::uint32_t FallbackIndex(const void* holder) const;
    void          Store(void* holder, std::uint32_t index) const;
    // After a name was read into the member: keeps it when the list lacks it, else forgets
    // the one kept before.
    void          KeepNameIfMissing(const void* holder, const char* name) const;

    const char*                    m_pszDefaultItem;  // borrowed: static text
    std::uint8_t                   m_bNumberText   = 0;
    Setter                         m_pSetter;
    std::uint8_t                   m_bFileNameOnly = 0;
    std::uint8_t                   m_bTolerant     = 0;
    std::uint8_t                   m_bZeroMeansNone = 0;
    const CListItemFallbackSource* m_pFallbackSource = nullptr;  // borrowed
};

class CVirtualArrayItemProperty : public CListItemRefProperty {
public:
    CVirtualArrayItemProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                              std::uint32_t descriptionFlag, CVirtualArrayBase* list, const char* defaultItemName,
                              Setter setter);

    CVirtualArrayBase* GetList(const void* holder) const override;
    CProperty*         Clone() const override;

private:
    CVirtualArrayBase* m_pList;  // borrowed
};
