#include "racing/zel/src/dat/Callback.h"

#include "racing/zel/src/memory/New.h"

datCallback::datCallback(Function0 f) : m_function0(f), m_kind(1) {}
datCallback::datCallback(Function1 f, void* stored) : m_function1(f), m_stored(stored), m_kind(2) {}
datCallback::datCallback(Function2 f, void* stored) : m_function2(f), m_stored(stored), m_kind(3) {}
datCallback::datCallback(Function1 f) : m_function1(f), m_kind(4) {}
datCallback::datCallback(datBase* object, Member0 f) : m_object(object), m_member0(f), m_kind(1) {}
datCallback::datCallback(datBase* object, Member1 f, void* stored)
    : m_object(object), m_member1(f), m_stored(stored), m_kind(2) {}
datCallback::datCallback(datBase* object, Member2 f, void* stored)
    : m_object(object), m_member2(f), m_stored(stored), m_kind(3) {}
datCallback::datCallback(datBase* object, Member1 f) : m_object(object), m_member1(f), m_kind(4) {}

void datCallback::Call(void* argument) const
{
    switch (m_kind) {
    case 1:
        if (m_object && m_member0)
            (m_object->*m_member0)();
        else if (m_function0)
            m_function0();
        break;
    case 2:
        if (m_object && m_member1)
            (m_object->*m_member1)(m_stored);
        else if (m_function1)
            m_function1(m_stored);
        break;
    case 3:
        if (m_object && m_member2)
            (m_object->*m_member2)(m_stored, argument);
        else if (m_function2)
            m_function2(m_stored, argument);
        break;
    case 4:
        if (m_object && m_member1)
            (m_object->*m_member1)(argument);
        else if (m_function1)
            m_function1(argument);
        break;
    default:
        break;
    }
}

bool datCallback::SameTarget(const datCallback& other) const
{
    return m_object == other.m_object && m_function0 == other.m_function0 && m_function1 == other.m_function1 &&
           m_function2 == other.m_function2 && m_member0 == other.m_member0 && m_member1 == other.m_member1 &&
           m_member2 == other.m_member2;
}

datCallbackList::~datCallbackList() { delete[] m_callbacks; }

void datCallbackList::AddUnique(const datCallback& callback)
{
    for (int i = 0; i < m_count; ++i)
        if (m_callbacks[i].SameTarget(callback))
            return;
    if (m_count == m_capacity) {
        const int capacity = m_capacity ? m_capacity * 2 : 8;
        auto* grown = new ("callback.cpp", __LINE__) datCallback[capacity];
        for (int i = 0; i < m_count; ++i)
            grown[i] = m_callbacks[i];
        delete[] m_callbacks;
        m_callbacks = grown;
        m_capacity = capacity;
    }
    m_callbacks[m_count++] = callback;
}

void datCallbackList::CallAll(void* argument, bool clear)
{
    for (int i = m_count - 1; i >= 0; --i)
        m_callbacks[i].Call(argument);
    if (clear)
        m_count = 0;
}
