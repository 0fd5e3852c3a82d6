#pragma once
// Click handlers: the action a control runs when it is clicked or changed, bound for later. The
// holder (a button, a header, a message box) owns its handler; a handler owns nothing and never
// touches its target when it is destroyed.
//
// The member kinds bind a target object and one of its operations, and optionally a condition
// that answers whether the action is available now. A target with a checked id (a window, a map
// part) is held by that id, since the holder may outlive it: once the target is gone the handler
// does nothing and answers not enabled. Any other target is borrowed and must outlive the holder.
//
// The kinds with an argument bind one value of their own type: an index, a step, an item's select
// id, or a pointer (the clicked button, a filter predicate). It is kept at its own width, so a
// pointer is never squeezed into a 32-bit slot.

#include "rpg/core/objects/links/CheckedId.h"

#include <cstdint>
#include <type_traits>

class CJClickHandler {
public:
    virtual ~CJClickHandler() = default;
    virtual void Invoke() = 0;
    // True when the handler has no condition, else the condition's answer.
    virtual bool IsEnabled() const { return true; }
    virtual bool HasCondition() const { return false; }
};

namespace click_handler_detail {
// A bound argument is a small value copied into the handler: an integer, an enumeration or a
// pointer.
template <typename Arg>
inline constexpr bool kBindable = std::is_trivially_copyable_v<Arg> && sizeof(Arg) <= sizeof(void*);
} // namespace click_handler_detail

template <typename Target>
class CJMemberClickHandler : public CJClickHandler {
public:
    using Action    = void (Target::*)();
    using Condition = bool (Target::*)() const;

    CJMemberClickHandler(Target& target, Action action, Condition condition = nullptr)
        : m_target(&target), m_action(action), m_condition(condition)
    {
    }
    void Invoke() override
    {
        if (Target* target = m_target.Get()) (target->*m_action)();
    }
    bool IsEnabled() const override
    {
        const Target* target = m_target.Get();
        return target && (!m_condition || (target->*m_condition)());
    }
    bool HasCondition() const override { return m_condition != nullptr; }

private:
    CTargetRef<Target> m_target;
    Action             m_action;
    Condition          m_condition;
};

template <typename Target, typename Arg = std::int32_t>
class CJMemberClickHandlerWithArg : public CJClickHandler {
    static_assert(click_handler_detail::kBindable<Arg>);

public:
    using Action    = void (Target::*)(Arg);
    using Condition = bool (Target::*)(Arg) const;

    CJMemberClickHandlerWithArg(Target& target, Arg argument, Action action, Condition condition = nullptr)
        : m_target(&target), m_argument(argument), m_action(action), m_condition(condition)
    {
    }
    void Invoke() override
    {
        if (Target* target = m_target.Get()) (target->*m_action)(m_argument);
    }
    bool IsEnabled() const override
    {
        const Target* target = m_target.Get();
        return target && (!m_condition || (target->*m_condition)(m_argument));
    }
    bool HasCondition() const override { return m_condition != nullptr; }

private:
    CTargetRef<Target> m_target;
    Arg                m_argument;
    Action             m_action;
    Condition          m_condition;
};

class CJFunctionClickHandler : public CJClickHandler {
public:
    using Action    = void (*)();
    using Condition = bool (*)();

    explicit CJFunctionClickHandler(Action action, Condition condition = nullptr)
        : m_action(action), m_condition(condition)
    {
    }
    void Invoke() override { m_action(); }
    bool IsEnabled() const override { return !m_condition || m_condition(); }
    bool HasCondition() const override { return m_condition != nullptr; }

private:
    Action    m_action;
    Condition m_condition;
};

template <typename Arg = std::int32_t>
class CJFunctionClickHandlerWithArg : public CJClickHandler {
    static_assert(click_handler_detail::kBindable<Arg>);

public:
    using Action = void (*)(Arg);

    CJFunctionClickHandlerWithArg(Action action, Arg argument) : m_action(action), m_argument(argument) {}
    void Invoke() override { m_action(m_argument); }

private:
    Action m_action;
    Arg    m_argument;
};
