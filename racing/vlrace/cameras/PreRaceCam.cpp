/*
 * Counts the flight's time and stops it at its length.
 */
#include "racing/vlrace/cameras/PreRaceCam.h"

bool vlPreRaceCam::Update(float dt)
{
    if (!m_running)
        return false;
    m_elapsed += dt;
    if (m_elapsed >= m_length)
        m_running = false;
    return m_running;
}
