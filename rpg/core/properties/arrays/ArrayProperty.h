#pragma once
// CArrayProperty
//
// A counted, growable array member whose elements are described by an element property of any
// other kind (integers, strings, owned objects ...). The owner holds the element pointer, the
// count and optionally a capacity (without one the storage holds exactly count elements); the
// element block comes from the pooled allocator or from the element property's value arrays.
// An item-name source (a virtual array) may name element i after its entry i.
//
// Text: the property's line with the value "Array" and a braced block ("Item Count" line, then one
// line per element named after the element property or the element's entry); without the block
// form the element lines stand in the owner's body, each appending an element. Binary: the count,
// then per element its entry name (with a source) and its binary form. Network: against a
// baseline array, one bit for an unchanged count (else the count), then per element below the
// baseline's count one bit for an unchanged element, else the element's own form.
//
// Contract: the property owns its element property. Every slot of the storage holds a valid
// value (moved-out slots are constructed afresh), so either kind of block can be freed as a
// whole. Counts from files and messages are checked before anything is allocated: a binary count
// beyond the bytes that remain fails the read; a text count only sizes the array in advance and
// is limited by what remains of the stream; a network count beyond what the message could
// describe is an improperly formatted message. Main thread only.

#include "rpg/core/properties/arrays/ArrayPropertyBase.h"

class CArrayProperty : public CArrayPropertyBase {
public:
    CArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize, std::uint32_t pointerOffset,
                   CProperty* element, std::uint32_t descriptionFlag, CVirtualArrayBase* itemNames);
    CArrayProperty(const char* name, std::uint32_t countOffset, std::uint32_t memberSize,
                   std::uint32_t capacityOffset, std::uint32_t pointerOffset, std::uint32_t memberOffset,
                   bool pooledStorage, CProperty* element, std::uint32_t descriptionFlag,
                   CVirtualArrayBase* itemNames);
    CArrayProperty(const CArrayProperty& other);
    ~CArrayProperty() override;

    void SetCountLine(bool on)            { m_bCountLine = on ? 1 : 0; }
    void SetBlockForm(bool on)            { m_bBlockForm = on ? 1 : 0; }
    void SetItemPrefixLine(const char* line) { m_pszItemPrefix = line; }
    // The largest count a message may carry (a list's size, say); a larger one is an improperly
    // formatted message, refused before anything is allocated.
    using CountLimit = std::uint32_t (*)();
    void SetMessageCountLimit(CountLimit limit) { m_pMessageCountLimit = limit; }

    const CProperty&   GetElementProperty() const { return *m_pElement; }
    std::uint32_t      GetCapacity(const void* holder) const;  // the count without a capacity field
    // The holder of element i, for the element property's operations (i below the count).
    void*              GetElement(const void* holder, std::uint32_t index) const;

    // Grows the array by one; the new element's holder.
    void* AppendElement(void* holder) const;
    void  RemoveAt(void* holder, std::uint32_t index) const;
    // New elements are inserted at `at` (removed from `at` when shrinking); -1 is the end. With
    // `exact` the capacity becomes the count.
    void  Resize(void* holder, std::uint32_t count, std::uint32_t at = kNoIndex, bool exact = false) const;
    // The count from text without a stream (editors).
    virtual void SetCountFromText(void* holder, const char* text) const;

    CProperty* Clone() const override;
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    bool       IsEqual(const void* holderA, const void* holderB, const CProperty& propertyB) const override;
    void       SetToDefault(void* holder) const override;
    void       NotifyLoaded(void* holder, bool withContext) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       ReadNamedValue(void* holder, const char* lineName, const char* text, CFileStream* stream,
                              int linePosition) const override;
    bool       ShouldWrite(const void* holder) const override;
    void       WriteName(const void* holder, CFileStream& stream) const override;
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;
    bool       IsNotInList(const CClassInfo& classInfo) const override;
    bool       MatchesName(const char* name) const override;
    void       ResolveReferences(void* holder) const override;
    void       Visit(void* holder, CObjectVisitor& visitor) const override;

private:
    std::uint32_t ChooseCapacity(const SArray& old, std::uint32_t count, bool exact) const override;
    char*         NewBlock(std::uint32_t capacity) const override;
    void          FreeBlock(char* block, std::uint32_t capacity) const override;
    // Moves an element's bytes and leaves a fresh empty value behind, so that no slot ever holds
    // a second owner of what the element owns.
    void          MoveElement(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from) const override;
    // Elements whose values fill their slots move as one run of bytes.
    void          MoveElements(char* toBlock, std::uint32_t to, char* fromBlock, std::uint32_t from,
                               std::uint32_t count) const override;
    void          InitializeElement(char* block, std::uint32_t index) const override;
    void          DiscardElement(char* block, std::uint32_t index) const override;
    void          CopyElement(void* destination, const void* source, const CArrayPropertyBase& from,
                              std::uint32_t index) const override;

    void*         ElementAt(char* block, std::uint32_t index) const;  // the element property's holder
    bool          IsPropertyName(const char* name) const;
    bool          IsElementName(const char* name) const;
    void          ReadBlock(void* holder, CFileStream& stream) const;
    std::uint32_t CountWithinNames(std::uint32_t count) const;

    CProperty*         m_pElement;  // owned
    std::uint8_t       m_bPooledStorage;
    std::uint8_t       m_bCountLine = 1;
    std::uint8_t       m_bBlockForm = 1;
    const char*        m_pszItemPrefix = nullptr;  // borrowed: static text
    CountLimit         m_pMessageCountLimit = nullptr;
};
