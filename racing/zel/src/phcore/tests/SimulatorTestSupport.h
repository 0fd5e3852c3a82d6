#pragma once
// Shared by the tests that step bodies through a simulator: the level fixture with a simulator
// over it, freed before the level. The limits of active and inactive objects may be given.

#include "racing/zel/src/phcore/tests/LevelTestSupport.h"

#include "racing/zel/src/phcore/Simulator.h"

#include <cstdint>
#include <memory>

class SimulatorFixture : public LevelFixture {
protected:
    explicit SimulatorFixture(std::uint16_t active = 64, std::uint16_t inactive = 128)
        : m_active(active), m_inactive(inactive)
    {
    }
    void SetUp() override
    {
        LevelFixture::SetUp();
        simulator = std::make_unique<phSimulator>();
        InitLevel(64, m_active, m_inactive, 64);
        simulator->Init(level.get());
    }
    void TearDown() override
    {
        simulator.reset();
        LevelFixture::TearDown();
    }

    std::unique_ptr<phSimulator> simulator;

private:
    std::uint16_t m_active;
    std::uint16_t m_inactive;
};
