/*
 * Records requested force fields in a ring, so that once it is full each new one replaces the
 * oldest.
 */
#include "racing/vlrace/ForceFieldManager.h"

vlForceFieldManager* vlForceFieldManager::GetInstance()
{
    static vlForceFieldManager manager;
    return &manager;
}

void vlForceFieldManager::GetActiveForceField(const Vector3& position, int, float strength, float, float, float)
{
    m_fields[m_next] = {position, strength};
    m_next = (m_next + 1) % kRecorded;
    if (m_count < kRecorded)
        ++m_count;
}
