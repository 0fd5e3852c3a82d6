#pragma once
// CFlagsProperty
//
// A 32-bit member whose low 16 bits are a set of flags named by a list (any virtual array: bit i
// is named by item i). Text is the names of the set bits, lowest first, joined by ","; reading
// sets the bit of every name the list knows and skips the others. Binary is the text as a
// counted string, read back through the text reader; network the low 16 bits. Reads replace the
// low 16 bits and keep the high ones (or hand the value to the setter).
//
// The default is a text of names, or "$all" for every item of the list; it is turned into bits on
// first use and kept. With the resolve-on-load switch, resolving references asks the list for
// the items of the set bits, which makes a named-resource list load them. Cannot be the element
// of an array. Main thread only.

#include "rpg/core/properties/values/ScalarProperty.h"

#include <cstdint>

class CVirtualArrayBase;

class CFlagsProperty : public TScalarProperty<std::uint32_t> {
public:
    static constexpr std::uint32_t kFlagBits = 0xFFFF;

    CFlagsProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                   std::uint32_t descriptionFlag, CVirtualArrayBase* flagNames, const char* defaultText,
                   Setter setter);

    void          SetResolveOnLoad(bool on) { m_bResolveOnLoad = on ? 1 : 0; }
    std::uint32_t GetDefault() const;  // the default text's bits (0 without one)
    // The bits of a ","-separated list of names; unknown names are skipped.
    std::uint32_t ParseNames(const char* text) const;

    CProperty*    Clone() const override;
    void          SetToDefault(void* holder) const override;  // nothing without a default text
    void          GetValueText(const void* holder, CStr& text) const override;
    void          ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void          WriteBinary(const void* holder, CFileStream& stream) const override;
    bool          ReadBinary(void* holder, CFileStream& stream) const override;
    void          WriteToMessage(const void* holder, const void* baselineHolder, CMessageBlock& message) const override;
    void          ReadFromMessage(void* holder, CMessageBlock& message) const override;
    void          ResolveReferences(void* holder) const override;

protected:
    std::uint32_t DefaultValue() const override { return GetDefault(); }

private:
    const char*            m_pszDefault;  // borrowed: static text
    CVirtualArrayBase*     m_pFlagNames;  // borrowed
    std::uint8_t           m_bResolveOnLoad = 1;
    mutable std::uint8_t   m_bDefaultComputed = 0;
    mutable std::uint32_t  m_nComputedDefault = 0;
};
