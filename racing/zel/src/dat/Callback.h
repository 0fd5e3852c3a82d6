#pragma once
// datCallback: a function, or a member function of a datBase object, with a stored argument.
//
// Kinds: 1 called without argument, 2 with the stored argument, 3 with the stored argument and
// the call argument, 4 with the call argument. A callback without a function does nothing.
// datCallbackList keeps callbacks in order (growing on the engine heap) and calls them from
// the last to the first. Main thread only.

#include "racing/zel/src/dat/Base.h"

class datCallback {
public:
    using Function0 = void (*)();
    using Function1 = void (*)(void*);
    using Function2 = void (*)(void*, void*);
    using Member0   = void (datBase::*)();
    using Member1   = void (datBase::*)(void*);
    using Member2   = void (datBase::*)(void*, void*);

    datCallback() = default;
    explicit datCallback(Function0 f);                       // kind 1
    datCallback(Function1 f, void* stored);                  // kind 2
    datCallback(Function2 f, void* stored);                  // kind 3
    explicit datCallback(Function1 f);                       // kind 4
    datCallback(datBase* object, Member0 f);                 // kind 1
    datCallback(datBase* object, Member1 f, void* stored);   // kind 2
    datCallback(datBase* object, Member2 f, void* stored);   // kind 3
    datCallback(datBase* object, Member1 f);                 // kind 4

    void Call(void* argument) const;
    int  Kind() const { return m_kind; }
    bool IsSet() const
    {
        return m_function0 || m_function1 || m_function2 || m_member0 || m_member1 || m_member2;
    }
    // Same object and same function.
    bool SameTarget(const datCallback& other) const;

private:
    datBase*  m_object = nullptr;  // borrowed: must outlive the callback
    Function0 m_function0 = nullptr;   // one of the six targets is set, matching the kind
    Function1 m_function1 = nullptr;
    Function2 m_function2 = nullptr;
    Member0   m_member0 = nullptr;
    Member1   m_member1 = nullptr;
    Member2   m_member2 = nullptr;
    void*     m_stored = nullptr;  // borrowed
    int       m_kind = 0;
};

class datCallbackList {
public:
    datCallbackList() = default;
    ~datCallbackList();
    datCallbackList(const datCallbackList&) = delete;
    datCallbackList& operator=(const datCallbackList&) = delete;

    void AddUnique(const datCallback& callback);
    // Calls from the last entry to the first; empties the list when asked.
    void CallAll(void* argument, bool clear);
    int  Count() const { return m_count; }

private:
    datCallback* m_callbacks = nullptr;  // owned
    int          m_count = 0;
    int          m_capacity = 0;
};
