#pragma once
// vehFactory: builds a vehicle step by step, one part a step, always in the order car,
// simulation, control record, render model, damage, sound, feedback (so the simulation exists
// before every later part, which may bind to it). The base steps leave the slots empty and make
// a disabled feedback sequencer; a derived factory makes the vehicle in MakeCar and its parts in
// the other steps. The name (at most 63 characters) names the car's tune files and model.
// Build hands the vehicle to the caller; a factory whose MakeCar made none gives none.
// Main thread only.

#include <memory>

#include "racing/zel/src/vehicle/Auto.h"

class vehFactory {
public:
    static constexpr int kNameSize = 64;

    explicit vehFactory(const char* name);
    virtual ~vehFactory() = default;
    vehFactory(const vehFactory&) = delete;
    vehFactory& operator=(const vehFactory&) = delete;

    std::unique_ptr<vehAuto> Build();

    const char* GetName() const { return m_name; }

protected:
    virtual void MakeCar() {}
    virtual void MakeInput();
    virtual void MakeSim();
    virtual void MakeModel();
    virtual void MakeDamage();
    virtual void MakeAudio();
    virtual void MakeFeedback();

    char                     m_name[kNameSize];
    std::unique_ptr<vehAuto> m_product;
};
