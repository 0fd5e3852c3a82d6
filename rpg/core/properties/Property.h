#pragma once
// CProperty
//
// The description of one member of a reflected class: where the member lies in an instance
// (field offset), how big it is, the name under which it is stored and shown, and the operations
// that construct, destroy, copy, compare, reset, print, parse, save and transmit it. One property
// object exists per member per class descriptor and describes that member in every instance; it
// never holds a value. Kinds (integers, strings, object pointers, arrays ...) derive from it.
//
// "holder" below is the address that the member's offset is added to: an object (passed as
// `static_cast<void*>(CObject*)`, so that a kind that needs the object may cast it back) or,
// for a dynamic property, the start of the separately allocated value block (offset 0).
//
// Contract for kinds:
// - `ConstructValue` runs on raw storage (dynamic value blocks, elements of raw array blocks)
//   and constructs the member there. Members of objects are constructed by their class's C++
//   constructor instead.
// - `DestroyValue` releases what the member owns and leaves it empty and owning nothing, so that
//   either the raw block can be freed or the member's C++ destructor can still run; calling it
//   twice is harmless.
// - Text forms: the value text is what follows the first '=' of a line, unchanged; readers must
//   accept any text (bad numbers read as 0, unknown names as the kind decides), never crash.
// - Binary readers answer false on data they cannot use; counts and lengths read from a stream
//   are checked against what remains before anything is allocated.
//
// Ownership: the class descriptor that holds a property deletes it (virtual destructor);
// dynamic properties are deleted by the program-wide dynamic property list. Properties are
// read-only once start-up is over. Main thread only.

#include "rpg/core/text/Str.h"

#include <bit>
#include <cstddef>
#include <cstdint>

class CClassInfo;
class CFileStream;
class CMessageBlock;
class CObject;
class CObjectVisitor;

class CProperty {
public:
    // `registrationText` is "Category/Name" (split at the first '/') or just "Name";
    // `unitText` may be null.
    CProperty(const char* registrationText, const char* unitText, std::uint32_t fieldOffset,
              std::uint32_t valueSize, std::uint32_t descriptionFlag);
    CProperty(const CProperty& other);              // every field; kinds call it from Clone
    CProperty& operator=(const CProperty&) = delete;
    virtual ~CProperty();

    // ---- fields ----
    const CStr&   GetName() const                  { return m_name; }
    void          SetName(const char* name);
    // Counts every change of any property's name or second name, so that lists which remember
    // name look-ups can tell their answers are stale.
    static std::uint32_t GetRenameCount();
    const CStr&   GetHelpText() const              { return m_helpText; }
    void          SetHelpText(const char* text)    { m_helpText = text; }
    const CStr&   GetCategory() const              { return m_category; }
    const CStr&   GetDisplayName() const           { return m_displayName; }   // the second name
    void          SetDisplayName(const char* name);
    // True when `text` is the category path of the property: its category, '/', and its name
    // or second name ("Debug/Sorting Y"), ignoring case. Files carry the bare name; callers
    // that name a property as it was registered use this form.
    bool          IsPathName(const char* text) const;
    const CStr&   GetUnitText() const              { return m_unitText; }
    void          SetUnitText(const char* text)    { m_unitText = text; }
    const CStr&   GetSecondaryName() const         { return m_secondaryName; }
    void          SetSecondaryName(const char* name) { m_secondaryName = name; }
    bool          GetAlwaysWrite() const           { return m_bAlwaysWrite != 0; }
    void          SetAlwaysWrite(bool on)          { m_bAlwaysWrite = on ? 1 : 0; }
    bool          IsDynamic() const                { return m_bDynamic != 0; }
    void          SetDynamic()                     { m_bDynamic = 1; }
    std::uint32_t GetFieldOffset() const           { return m_nFieldOffset; }
    std::uint32_t GetValueSize() const             { return m_nValueSize; }
    std::uint32_t GetSecondaryOffset() const       { return m_nSecondaryOffset; }
    void          SetSecondaryOffset(std::uint32_t offset) { m_nSecondaryOffset = offset; }
    std::uint32_t GetRawSize() const               { return m_nRawSize; }
    void          SetRawSize(std::uint32_t size)   { m_nRawSize = size; }
    bool          IsInDescription() const          { return m_nDescriptionFlag != 0; }
    void          SetDescriptionFlag(std::uint32_t flag) { m_nDescriptionFlag = flag; }
    // Which forms and stream modes take part.
    bool          IsInTextForm() const             { return m_bTextForm != 0; }
    bool          IsInBinaryForm() const           { return m_bBinaryForm != 0; }
    bool          IsInFileMode() const             { return m_bFileMode != 0; }
    // Off: the property is written to saved games only, not to text object files.
    void          SetInFileMode(bool on)           { m_bFileMode = on ? 1 : 0; }
    bool          IsInSavedGameMode() const        { return m_bSavedGameMode != 0; }

    // The member's address in a holder.
    void*       GetMember(void* holder) const             { return static_cast<char*>(holder) + m_nFieldOffset; }
    const void* GetMember(const void* holder) const       { return static_cast<const char*>(holder) + m_nFieldOffset; }
    template <typename T> T&       MemberAs(void* holder) const       { return *static_cast<T*>(GetMember(holder)); }
    template <typename T> const T& MemberAs(const void* holder) const { return *static_cast<const T*>(GetMember(holder)); }

    // ---- dynamic use (the object's dynamic value for this property) ----
    void  AddAsDynamicProperty(CClassInfo* classInfo, std::uint32_t companionValue);
    // The registrar form: also sets the help text when one is given.
    void  AddAsDynamicProperty(CClassInfo* classInfo, std::uint32_t companionValue, const char* helpText);
    bool  HasDynamicValue(const CObject& object) const;
    bool  RemoveDynamicValue(CObject& object) const;
    void* CreateDynamicValue(CObject& object) const;             // null when one exists
    void* CreateDynamicValueWithDefault(CObject& object) const;  // the same, then SetToDefault

    // ---- operations of the kinds ----
    virtual CProperty* Clone() const = 0;
    virtual bool       IsSingleValue() const = 0;
    // `sourceProperty` describes the member in the source (this property when both share a class).
    virtual void CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const = 0;
    virtual bool IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const; // true
    virtual void ConstructValue(void* holder) const;           // nothing
    virtual void DestroyValue(void* holder) const;             // nothing
    virtual void SetToDefault(void* holder) const = 0;
    // Hands the loaded notification on to objects held in the member (a load context when
    // `withContext`, which the object-holding kinds make).
    virtual void NotifyLoaded(void* holder, bool withContext) const;  // nothing

    // Text form (one line: name, '=', value; kinds may continue on further lines).
    virtual void GetValueText(const void* holder, CStr& text) const = 0;
    // `stream` may be null (a value set without a file); kinds with nested or multi-line values
    // read their further lines from it.
    virtual void ReadValueText(void* holder, const char* text, CFileStream* stream) const = 0;
    // A line whose name was matched to this property; `linePosition` is the stream position of
    // the start of the line. The base passes only the text on to ReadValueText.
    virtual void ReadNamedValue(void* holder, const char* lineName, const char* text, CFileStream* stream,
                                int linePosition) const;
    virtual bool ShouldWrite(const void* holder) const;        // true
    virtual bool IsDefault(const void* holder) const;          // false
    virtual void WriteName(const void* holder, CFileStream& stream) const;      // name and '='
    virtual void WriteValueText(const void* holder, CFileStream& stream) const; // value and line end
    virtual void WriteValueInline(const void* holder, CFileStream& stream) const; // value, no line end

    // Binary form.
    virtual void WriteBinary(const void* holder, CFileStream& stream) const = 0;
    virtual bool ReadBinary(void* holder, CFileStream& stream) const = 0;

    // Network form; `baselineHolder` may be null.
    virtual void WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const;
    virtual void ReadFromMessage(void* holder, CMessageBlock& message) const;

    // The bits of an integer member that the property owns, shared with other such properties;
    // 0 when it owns the whole member. Stored, not virtual: every scalar store asks for it.
    std::uint32_t GetBitMask() const { return m_nBitMask; }
    virtual bool IsLabel() const;                              // false
    // False when this property's element description is one of the class's properties (arrays).
    virtual bool IsNotInList(const CClassInfo& classInfo) const;  // true
    // True when the property answers to a line name other than its own (array items and similar).
    virtual bool MatchesName(const char* name) const;          // false
    // After an object graph is loaded: stored object ids become pointers, held objects do the same.
    virtual void ResolveReferences(void* holder) const;        // nothing
    virtual void Visit(void* holder, CObjectVisitor& visitor) const; // nothing

    // Value storage: blocks of value-size bytes (dynamic values, pooled) and counted arrays.
    virtual void* NewValue() const;
    virtual void  DeleteValue(void* block) const;
    virtual void* NewValueArray(std::uint32_t count) const;    // count x value size, on the heap
    virtual void  DeleteValueArray(void* values) const;        // of the base's NewValueArray only
    // A raw move of raw-size bytes (arrays shifting elements): pending references of a saved-game
    // read move along.
    virtual void  CopyRawValue(void* destination, const void* source) const;

protected:
    void SetBitMask(std::uint32_t mask) { m_nBitMask = mask; }  // kinds that own part of a member

private:
    std::uint8_t  m_bAlwaysWrite = 1;
    CStr          m_name;
    CStr          m_helpText;
    CStr          m_category;
    std::uint32_t m_nFieldOffset;
    std::uint32_t m_nValueSize;
    std::uint8_t  m_bTextForm = 1;
    std::uint8_t  m_bBinaryForm = 1;
    std::uint8_t  m_bFileMode = 1;
    std::uint8_t  m_bSavedGameMode = 1;
    std::uint32_t m_nSecondaryOffset;
    std::uint32_t m_nRawSize;
    CStr          m_secondaryName;
    std::uint32_t m_nDescriptionFlag;
    CStr          m_displayName;
    CStr          m_unitText;
    std::uint8_t  m_bDynamic = 0;
    std::uint32_t m_nBitMask = 0;
};

// The byte offset of a data member in its class, for registrations:
//   MemberOffset(&CFoo::m_nCount)
// Works for classes with virtual functions (where offsetof is not allowed) by reading the
// member pointer's representation, which the Itanium C++ ABI of our compilers defines as the
// offset. A member declared in a base class gives its offset in that base, which is its offset
// in the derived class too as long as the base comes first (single inheritance).
template <typename Class, typename Member>
std::uint32_t MemberOffset(Member Class::*member)
{
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a data member pointer holds an offset");
    return static_cast<std::uint32_t>(std::bit_cast<std::ptrdiff_t>(member));
}
