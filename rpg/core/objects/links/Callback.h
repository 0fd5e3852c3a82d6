#pragma once
// CCallback: a call to be made later, such as the deferred calls of the game object or the click
// handler of a button. A button asks DecidesEnabled and, when true, enables itself by IsEnabled.
//
// Made with new by the caller (from the pooled allocator), owned by whoever it is handed to,
// which invokes it at most once and deletes it. A member callback holds a target with a checked
// id (a window, a map part) by that id and does nothing once the target is gone; any other
// target must outlive it.

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/objects/links/CheckedId.h"

class CCallback : public CPooledObject {
public:
    virtual ~CCallback() = default;
    virtual void Invoke() = 0;
    virtual bool IsEnabled() const { return true; }
    virtual bool DecidesEnabled() const { return false; }
};

template <typename Target>
class CMemberCallback : public CCallback {
public:
    using Operation = void (Target::*)();

    CMemberCallback(Target& target, Operation operation) : m_target(&target), m_pOperation(operation) {}
    void Invoke() override
    {
        if (Target* target = m_target.Get()) (target->*m_pOperation)();
    }

private:
    CTargetRef<Target> m_target;
    Operation          m_pOperation;
};

class CFunctionCallback : public CCallback {
public:
    using Function = void (*)();

    explicit CFunctionCallback(Function function) : m_pFunction(function) {}
    void Invoke() override { m_pFunction(); }

private:
    Function m_pFunction;
};
