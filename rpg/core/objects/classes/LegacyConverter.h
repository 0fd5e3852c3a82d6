#pragma once
// CLegacyPropertyConverter
//
// The base of the objects that translate an obsolete class or property form into the current
// one. Subsystems that own an obsolete form declare a static converter; each converter links
// itself at the head of one program-wide list when it is constructed, so the list runs from the
// last constructed to the first, and is reached through GetLegacyConverters.
//
// Contract: converters are static objects that live for the whole run; they are never unlinked.
// Names a converter answers may be formatted into the shared scratch string, valid until the
// next converter uses it. Main thread only.

class CClassInfo;
class CObject;
class CStr;

class CLegacyPropertyConverter {
public:
    CLegacyPropertyConverter();
    virtual ~CLegacyPropertyConverter() = default;
    CLegacyPropertyConverter(const CLegacyPropertyConverter&) = delete;
    CLegacyPropertyConverter& operator=(const CLegacyPropertyConverter&) = delete;

    // Null when the converter does not apply to the object; otherwise a name of the converted
    // form, with the class the object converts to stored through `newClass` when it is given.
    virtual const char* GetConversion(CObject* object, CClassInfo** newClass) = 0;
    // The converted object: the object itself when it was converted in place, else a new object of
    // the class GetConversion named, which the caller owns (the object handed in stays the
    // caller's too).
    virtual CObject*    Convert(CObject* object) = 0;

    CLegacyPropertyConverter* GetNext() const { return m_pNext; }

private:
    CLegacyPropertyConverter* m_pNext;  // borrowed: the program-wide list
};

// The most recently constructed converter, or null.
CLegacyPropertyConverter* GetLegacyConverters();
// The scratch string the converters format their names into.
CStr& GetLegacyConverterScratch();
