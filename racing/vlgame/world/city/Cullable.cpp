/*
 * Links drawable objects into doubly linked lists and enters each list in the city that exists
 * when it is constructed. SetActive goes through the owner's Attach and Detach and keeps the
 * active flag in step with them, so an object needs its owner set before it can be activated.
 */
#include "racing/vlgame/world/city/Cullable.h"

#include "racing/vlgame/world/city/CityWorld.h"

vlCullable::~vlCullable()
{
    SetActive(false);
}

void vlCullable::SetActive(bool active)
{
    if (active == m_active || m_owner == nullptr)
        return;
    m_active = active;
    if (active)
        m_owner->Attach(*this);
    else
        m_owner->Detach(*this);
}

vlCullList::vlCullList(int sortKey, std::uint32_t passFlags, float range)
    : m_sortKey(sortKey), m_passFlags(passFlags), m_range(range)
{
    if (vlCityLevel* city = vlCityLevel::GetInstance())
        city->InsertCullList(*this);
}

vlCullList::~vlCullList()
{
    while (m_first != nullptr) {
        vlCullable* object = m_first;
        Detach(*object);
        // Clearing the flag and the owner makes the object's later SetActive(false) return early
        // instead of reaching this dead list.
        object->m_active = false;
        object->m_owner = nullptr;
    }
    if (vlCityLevel* city = vlCityLevel::GetInstance())
        city->RemoveCullList(*this);
}

vlCullList* vlCullList::FindNode(const char*) { return nullptr; }
void vlCullList::BeginPass(int) {}
void vlCullList::EndPass(int) {}

void vlCullList::DrawAttached(int pass)
{
    for (vlCullable* object = m_first; object != nullptr; object = object->m_next)
        object->Draw(pass);
}

void vlCullList::Attach(vlCullable& object)
{
    object.m_prev = m_last;
    object.m_next = nullptr;
    (m_last != nullptr ? m_last->m_next : m_first) = &object;
    m_last = &object;
    ++m_count;
}

// The object must be attached to this list: with both links null it counts as the sole member, and
// both ends become null.
void vlCullList::Detach(vlCullable& object)
{
    (object.m_prev != nullptr ? object.m_prev->m_next : m_first) = object.m_next;
    (object.m_next != nullptr ? object.m_next->m_prev : m_last) = object.m_prev;
    object.m_prev = object.m_next = nullptr;
    --m_count;
}
