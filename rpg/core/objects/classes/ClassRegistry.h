#pragma once
// CClassRegistry
//
// The process-wide registry of class descriptors: finds a class by name (case-insensitive; by
// binary search once sorted, else by a linear scan in which the last match wins; then by alias
// names; then once more with a leading "C") and creates objects by class name. Its items are
// the descriptors, named after their classes.
//
// Contract: created on first use, destroyed at process exit together with the descriptors it
// holds then. A registration with a version not greater than that of a registered class of the
// same name is refused; a greater one replaces the old descriptor in the list (the old one stays
// alive, unlisted). CreateObject ends the process through the fatal error box for an unknown or
// abstract class; the look-ups only answer null. The class found last is remembered, so that a
// file naming one class many times finds it without a search. Registration after Sort makes look-ups linear
// until the next Sort. Main thread only.

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/arrays/VirtualArray.h"

#include <cstdint>

class CClassInfo;
class CObject;

class CClassRegistry : public CVirtualArray {
public:
    static CClassRegistry& GetInstance();

    CClassRegistry();
    ~CClassRegistry() override;

    bool        Register(CClassInfo* classInfo);   // false when an equal or newer version is registered
    CClassInfo* FindClass(const char* name, std::uint32_t* index = nullptr) const;
    CClassInfo* FindClassOrReport(const char* name, std::uint32_t* index = nullptr) const;
    // The new object, or null when the class's create function gives null; unknown or abstract
    // classes end the process with the fatal error box.
    CObject*    CreateObject(const char* className, std::uint32_t first, std::uint32_t second) const;
    CClassInfo* GetAt(std::uint32_t index) const;  // null past the end
    std::uint32_t IndexOf(const CClassInfo* classInfo) const;  // kNoIndex when absent
    void        RemoveAt(std::uint32_t index) override;
    void        Sort();

    const char*   GetItemName(std::uint32_t index) const override;
    std::uint32_t GetCount() const override { return m_Classes.GetCount(); }
    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override;

private:
    CClassInfo* FindClassOnce(const char* name, std::uint32_t* index) const;
    void        ForgetLastFound() const { m_pLastFound = nullptr; }

    CPooledArray<CClassInfo*> m_Classes;
    // The class that the last look-up found and its index: files name one class many times over
    // (every child of a kind), and a name that is that class's own finds it again at once.
    // Forgotten whenever the list changes.
    mutable CClassInfo*       m_pLastFound = nullptr;
    mutable std::uint32_t     m_nLastFoundIndex = 0;
};
