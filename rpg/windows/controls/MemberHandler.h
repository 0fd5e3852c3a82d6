#pragma once
// Handler objects (least form): what a control invokes when it is clicked. A handler is owned
// by the control that holds it. CMemberHandler binds a target object, one of its member
// functions and one argument, and optionally a member function that answers whether the
// action is enabled. The framed window and message box work completes the family.

#include <cstdint>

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
    using Action = void (Target::*)(std::int32_t);
    using Query  = bool (Target::*)() const;

    CMemberHandler(Target& target, Action action, std::int32_t argument, Query enabled = nullptr)
        : m_target(target), m_action(action), m_argument(argument), m_enabled(enabled)
    {
    }
    void Invoke() override { (m_target.*m_action)(m_argument); }
    bool IsEnabled() const override { return m_enabled ? (m_target.*m_enabled)() : true; }
    bool HasEnabledQuery() const override { return m_enabled != nullptr; }

private:
    Target&      m_target;
    Action       m_action;
    std::int32_t m_argument;
    Query        m_enabled;
};
