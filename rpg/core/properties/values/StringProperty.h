#pragma once
// CStringProperty, CCharPtrProperty, and the counted-string helpers of the binary form.
//
// CStringProperty: a `CStr` member, or in the localized form a `CLocalizedText` pair whose key is
// what files, saved games and messages carry and whose text is the key's translation. Every path
// that changes the key localizes afterwards, except the network read. Text is the string as it
// is; a string with line breaks (or one that starts with "multi-line") is written as a
// "multi-line" value followed by a braced block of its lines at column 0. A block whose lines
// would not read back as written (a line that is "}" after trimming, or a first line that is
// empty) is written as "multi-line <line count>", and the reader takes exactly that many lines;
// plain "multi-line" blocks end at the first "}" line, as they always have.
//
// CCharPtrProperty: a heap C string member (new[]), owned by the object; null counts as "".
//
// Contract: binary lengths are checked against what remains of the stream before anything is
// allocated (a lying length fails the read and leaves the member as it was); network strings
// without their terminator read as empty. Main thread only.

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CFileStream;

// A 32-bit length, then the characters without terminator (16-bit text as its 8-bit escape).
void WriteCountedCStr(CFileStream& stream, const CStr& text);
// Clears errno; a length beyond the rest of the stream sets errno to ERANGE, leaves the string
// as it was and answers false.
bool ReadCountedCStr(CFileStream& stream, CStr& text);

class CStringProperty : public CProperty {
public:
    using Setter = void (*)(CObject& object, const CStr& value);

    CStringProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                    std::uint32_t descriptionFlag, const char* defaultText, Setter setter);
    // The localized form: the member is a CLocalizedText.
    static CStringProperty* CStringPropertyLocalized(const char* name, std::uint32_t fieldOffset,
                                                     std::uint32_t valueSize, std::uint32_t descriptionFlag,
                                                     const char* defaultText, Setter setter);

    bool        IsLocalized() const { return m_bLocalized != 0; }
    const CStr& GetDefault() const  { return m_default; }
    virtual void SetDefault(const CStr& text);
    virtual void SetDefault(const char* text);

    // The string of a member (the key when localized).
    const CStr& GetString(const void* holder) const;
    // The object's dynamic value, or the default when it carries none.
    const CStr& GetValue(const CObject& object) const;
    void        SetValue(CObject& object, const CStr& text) const;
    void        SetValue(CObject& object, const char* text) const;

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;
    void       DestroyValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    bool       IsDefault(const void* holder) const override;
    bool       ShouldWrite(const void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;
    void*      NewValueArray(std::uint32_t count) const override;   // constructed strings
    void       DeleteValueArray(void* values) const override;       // destroys them, then frees

private:
    CStr& StringOf(void* holder) const { return const_cast<CStr&>(GetString(holder)); }
    void  Localize(void* holder) const;
    // Stores a new string through the setter when there is one, else into the member; localizes.
    void  Assign(void* holder, const CStr& text, bool throughSetter) const;

    std::uint8_t m_bLocalized = 0;
    CStr         m_default;
    Setter       m_pSetter;
};

class CCharPtrProperty : public CProperty {
public:
    using Setter = void (*)(CObject& object, const char* value);

    CCharPtrProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                     std::uint32_t descriptionFlag, const char* defaultText, Setter setter);

    virtual void SetDefault(const char* text) { m_pszDefault = text; }
    const char*  GetText(const void* holder) const;  // "" for null

    CProperty* Clone() const override;
    bool       IsSingleValue() const override { return true; }
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       ConstructValue(void* holder) const override;
    void       DestroyValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    bool       IsDefault(const void* holder) const override;
    void       GetValueText(const void* holder, CStr& text) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;
    void*      NewValueArray(std::uint32_t count) const override;   // null pointers

private:
    // Through the setter, else the old text is freed and a copy (null for null) stored.
    void Assign(void* holder, const char* text) const;

    const char* m_pszDefault;  // borrowed: static text; not copied
    Setter      m_pSetter;
};

// The "Comment" property that every object accepts as a dynamic string value.
CStringProperty& GetCommentProperty();
