/*
 * Destroys and resets a vehicle's parts in an order written out by hand; destruction by reverse
 * member order would begin with the gyro, not the stuck detector.
 */
#include "racing/zel/src/vehicle/Auto.h"

vehAuto::vehAuto() = default;

vehAuto::~vehAuto()
{
    m_stuck.reset();
    m_gyro.reset();
    m_driver.reset();
    m_controls.reset();
    m_sim.reset();
    m_model.reset();
    m_audio.reset();
    m_damage.reset();
    m_feedback.reset();
}

void vehAuto::Reset()
{
    if (m_controls)
        m_controls->Reset();
    if (m_sim)
        m_sim->Reset();
    if (m_damage)
        m_damage->Reset();
    if (m_stuck)
        m_stuck->Reset();
    if (m_gyro)
        m_gyro->Reset();
    if (m_driver)
        m_driver->Reset();
}
