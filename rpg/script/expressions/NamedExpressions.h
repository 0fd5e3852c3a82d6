#pragma once
// CNamedExpressionsArrayItem, CNamedExpressionsArray
//
// A list of named expressions ("Expressions", items held by value) that other data refers to by
// name, and the filling of a text's placeholders from it. A value token is "%", a conversion
// character, "[", a name and "]" ("%d[Damage]"); it is replaced by the named value: "d"/"i"
// (either case) the value rounded half to even, "f"/"g" (either case) "%g", anything else
// nothing; an unknown name, an empty expression or a failing one give a bracketed error text in
// its place. Two equal tokens with the conversion "?" keep the text between them when the named
// value counts as true and remove it otherwise (a missing second token: to the end). A "%" that
// does not start a token stays as it is; a token without "]" ends the filling with
// " ERROR: Could not find end of token". Names compare ignoring ASCII case; the first item wins;
// items without a name never match. The list is also a virtual array of its items' names.
//
// Contract: filling scans the text once, apart from the text a replacement puts in, which is
// scanned again, and the search for a section's closing token. Main thread only.

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CAICharacterProfile;
class CExpression;

class CNamedExpressionsArrayItem : public CObject {
    DECLARE_CLASS_INFO(CNamedExpressionsArrayItem)
public:
    ~CNamedExpressionsArrayItem() override;

    const char*  GetName() const { return m_pszName; }  // null when never set
    CExpression* GetExpression() const { return m_pExpression; }

private:
    char*        m_pszName = nullptr;  // owned
    CExpression* m_pExpression = nullptr;  // owned
};

class CNamedExpressionsArray : public CObject, public CVirtualArray {
    DECLARE_CLASS_INFO(CNamedExpressionsArray)
public:
    ~CNamedExpressionsArray() override;

    CExpression* FindExpressionByName(const char* name) const;
    CStr         FillPlaceholders(const char* text, CAICharacterProfile* context) const;
    CStr         FormatNamedValue(char conversion, const char* name, CAICharacterProfile* context) const;

    // The virtual array of the items' names.
    std::uint32_t GetCount() const override { return m_nItems; }
    const char*   GetItemName(std::uint32_t index) const override;

private:
    // The first item whose name is the `length` characters at `name`, ignoring case.
    const CNamedExpressionsArrayItem* FindItem(const char* name, std::size_t length) const;
    // True when the name's expression exists, evaluates and counts as true.
    bool IsNamedConditionTrue(const char* name, std::size_t length, CAICharacterProfile* context) const;
    // Appends the replacement text of a value token.
    void AppendNamedValue(std::string& out, char conversion, const char* name, std::size_t length,
                          CAICharacterProfile* context) const;

    CNamedExpressionsArrayItem* m_pItems = nullptr;  // owned
    std::uint32_t               m_nItems = 0;
    std::uint32_t               m_nCapacity = 0;
};
