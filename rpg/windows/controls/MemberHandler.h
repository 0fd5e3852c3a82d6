#pragma once
// Handler objects: what a control invokes when it is clicked or changed. A handler is owned by
// the control that holds it. CMemberHandler binds a target object and one of its member
// functions (with one argument, or none), and optionally a member function that answers whether
// the action is enabled. A target with a checked id (a window, a map part) is held by it, since
// the control may outlive it: once the target is gone the handler does nothing and answers not
// enabled. Any other target is borrowed and must outlive the control. CHandlerList runs several
// handlers in order.

#include "rpg/core/objects/CheckedId.h"

#include <cstdint>
#include <memory>
#include <vector>

class CJHandler {
public:
    virtual ~CJHandler() = default;
    virtual void Invoke() = 0;
    // True when there is no enabled query, else the query's answer.
    virtual bool IsEnabled() const { return true; }
    virtual bool HasEnabledQuery() const { return false; }
};

template <typename Target>
class CMemberHandler : public CJHandler {
public:
    using Action      = void (Target::*)(std::int32_t);
    using PlainAction = void (Target::*)();
    using Query       = bool (Target::*)() const;

    CMemberHandler(Target& target, Action action, std::int32_t argument, Query enabled = nullptr)
        : m_target(&target), m_action(action), m_argument(argument), m_enabled(enabled)
    {
    }
    CMemberHandler(Target& target, PlainAction action, Query enabled = nullptr)
        : m_target(&target), m_plainAction(action), m_enabled(enabled)
    {
    }
    void Invoke() override
    {
        Target* target = m_target.Get();
        if (!target) return;
        if (m_action)
            (target->*m_action)(m_argument);
        else
            (target->*m_plainAction)();
    }
    bool IsEnabled() const override
    {
        const Target* target = m_target.Get();
        return target && (!m_enabled || (target->*m_enabled)());
    }
    bool HasEnabledQuery() const override { return m_enabled != nullptr; }

private:
    CTargetRef<Target> m_target;
    Action       m_action = nullptr;
    PlainAction  m_plainAction = nullptr;
    std::int32_t m_argument = 0;
    Query        m_enabled;
};

// Owns its handlers and invokes them in the order they were added.
class CHandlerList : public CJHandler {
public:
    void Add(CJHandler* handler) { m_handlers.emplace_back(handler); }
    void Invoke() override
    {
        for (auto& handler : m_handlers) handler->Invoke();
    }

private:
    std::vector<std::unique_ptr<CJHandler>> m_handlers;
};
