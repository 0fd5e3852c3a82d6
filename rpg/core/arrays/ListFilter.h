#pragma once
// CListFilter, CClassFilter, CNamePrefixFilter
//
// Filters that accept or reject item i of a list (a virtual array): by the class of the item's
// object, or by the beginning of the item's name. Choosers of the tools use them to narrow a
// list down.
//
// Contract: the lists and class descriptors are not owned. Main thread only.

#include "rpg/core/text/Str.h"

#include <cstdint>

class CClassInfo;
class CVirtualArrayBase;

class CListFilter {
public:
    virtual ~CListFilter() = default;
    virtual bool Accept(CVirtualArrayBase& list, std::uint32_t index) = 0;
};

// Accepts an item whose class derives from `first`, or from `second` when given; an item
// without a class is accepted.
class CClassFilter : public CListFilter {
public:
    CClassFilter(CClassInfo* first, CClassInfo* second) : m_pFirst(first), m_pSecond(second) {}
    bool Accept(CVirtualArrayBase& list, std::uint32_t index) override;

private:
    CClassInfo* m_pFirst;  // borrowed: a class descriptor
    CClassInfo* m_pSecond;  // borrowed: a class descriptor
};

// Accepts an item whose name begins with the prefix (ASCII case folded).
class CNamePrefixFilter : public CListFilter {
public:
    explicit CNamePrefixFilter(const CStr& prefix) : m_prefix(prefix) {}
    bool Accept(CVirtualArrayBase& list, std::uint32_t index) override;
    // True when the shorter of name and prefix begins the other.
    bool AcceptName(const char* name) const;

private:
    CStr m_prefix;
};
