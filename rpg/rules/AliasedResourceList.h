#pragma once
// TAliasedResourceList<T>
//
// A named-resource list that also answers to alias names: looking an alias up gives the index
// of the entry it stands for (kNoIndex while that entry is missing). Aliases are matched
// without regard to case, before the entries' own names.
//
// Contract: main thread only.

#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <utility>
#include <vector>

template <typename T>
class TAliasedResourceList : public CNamedResourceList<T> {
public:
    using CNamedResourceList<T>::CNamedResourceList;

    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override
    {
        for (const auto& alias : m_Aliases)
            if (name != nullptr && alias.first.CompareNoCase(name) == 0)
                return CNamedResourceList<T>::FindIndexByName(alias.second.GetCString(), hint);
        return CNamedResourceList<T>::FindIndexByName(name, hint);
    }

    void AddAlias(const char* alias, const char* target)
    {
        m_Aliases.emplace_back(CStr(alias), CStr(target));
        this->ForgetFileNameAnswers();   // an index kept for the alias name now goes to its target
    }

private:
    std::vector<std::pair<CStr, CStr>> m_Aliases;
};
