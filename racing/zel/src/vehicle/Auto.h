#pragma once
// vehAuto: one vehicle, the owner of its parts: control record, simulation, render model, sound,
// damage model, feedback sequencer, driver, stuck detector and gyro. Every part is optional and
// every user tests it; the game car derives from this class. A factory fills the slots; the
// vehicle deletes whatever they hold when it goes (stuck detector, gyro and driver first).
// Main thread only.

#include <memory>

#include "racing/zel/src/vehicle/PartRoots.h"
#include "racing/zel/src/vehicle/driver/Controls.h"
#include "racing/zel/src/vehicle/driver/Driver.h"
#include "racing/zel/src/vehicle/driver/Feedback.h"
#include "racing/zel/src/vehicle/driver/Stuck.h"
#include "racing/zel/src/vehicle/sim/Gyro.h"
#include "racing/zel/src/vehicle/sim/Sim.h"

class vehAuto {
public:
    vehAuto();
    virtual ~vehAuto();
    vehAuto(const vehAuto&) = delete;
    vehAuto& operator=(const vehAuto&) = delete;

    // Resets control record, simulation, damage, stuck detector, gyro and driver, in that order.
    virtual void Reset();
    // The vehicle's own step, last in the manager's pass; nothing at this level.
    virtual void Update() {}
    virtual void SetModel(std::unique_ptr<vehModel> model) { m_model = std::move(model); }

    void SetControls(std::unique_ptr<vehControls> controls) { m_controls = std::move(controls); }
    void SetSim(std::unique_ptr<vehSim> sim) { m_sim = std::move(sim); }
    void SetAudio(std::unique_ptr<vehAudio> audio) { m_audio = std::move(audio); }
    void SetDamage(std::unique_ptr<vehDamage> damage) { m_damage = std::move(damage); }
    void SetFeedback(std::unique_ptr<vehFeedback> feedback) { m_feedback = std::move(feedback); }
    void SetDriver(std::unique_ptr<vehDriver> driver) { m_driver = std::move(driver); }
    void SetStuck(std::unique_ptr<vehStuck> stuck) { m_stuck = std::move(stuck); }
    void SetGyro(std::unique_ptr<vehGyro> gyro) { m_gyro = std::move(gyro); }

    vehControls* GetControls() const { return m_controls.get(); }
    vehSim*      GetSim() const { return m_sim.get(); }
    vehModel*    GetModel() const { return m_model.get(); }
    vehAudio*    GetAudio() const { return m_audio.get(); }
    vehDamage*   GetDamage() const { return m_damage.get(); }
    vehFeedback* GetFeedback() const { return m_feedback.get(); }
    vehDriver*   GetDriver() const { return m_driver.get(); }
    vehStuck*    GetStuck() const { return m_stuck.get(); }
    vehGyro*     GetGyro() const { return m_gyro.get(); }

private:
    std::unique_ptr<vehControls> m_controls;
    std::unique_ptr<vehSim>      m_sim;
    std::unique_ptr<vehModel>    m_model;
    std::unique_ptr<vehAudio>    m_audio;
    std::unique_ptr<vehDamage>   m_damage;
    std::unique_ptr<vehFeedback> m_feedback;
    std::unique_ptr<vehDriver>   m_driver;
    std::unique_ptr<vehStuck>    m_stuck;
    std::unique_ptr<vehGyro>     m_gyro;
};
