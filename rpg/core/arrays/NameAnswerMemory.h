#pragma once
// CNameAnswerMemory: what a list answered to the names it was asked for (an index, or kNoIndex
// for a miss), kept until its owner forgets them all because the list's items changed. Names are
// found by their exact text without allocating; at most `capacity` names are kept, and names asked
// for after that are answered by the owner's full look-up every time. The owner alone decides
// when the answers are stale: it must call Forget on every change of its items or their names.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CNameAnswerMemory {
public:
    explicit CNameAnswerMemory(std::uint32_t capacity) : m_nCapacity(capacity) {}

    // True, with the remembered answer in `index`, when `name` was asked for since the last Forget.
    bool Recall(std::string_view name, std::uint32_t& index) const
    {
        const auto known = m_Answers.find(name);
        if (known == m_Answers.end())
            return false;
        index = known->second;
        return true;
    }
    void Remember(std::string_view name, std::uint32_t index)
    {
        if (m_Answers.size() < m_nCapacity)
            m_Answers.emplace(name, index);
    }
    void Forget() { m_Answers.clear(); }

private:
    struct SHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };

    std::unordered_map<std::string, std::uint32_t, SHash, std::equal_to<>> m_Answers;
    std::uint32_t                                                            m_nCapacity;
};
