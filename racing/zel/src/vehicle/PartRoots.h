#pragma once
// The tunable roots of the car parts that the game supplies: the render model (vehModel), the
// damage model (vehDamage) and the car sound (vehAudio), each read from "tune/vehicle" under its
// class name. The game's classes derive from them; the vehicle object owns one of each (or
// none). Main thread only.

#include <cstdint>

#include "racing/zel/src/parse/FileIO.h"

class vehModel : public parFileIO {
public:
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vehModel"; }
    virtual void Reset() = 0;
    virtual void Update() = 0;
};

class vehDamage : public parFileIO {
public:
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vehDamage"; }
    // Enables the damage again.
    virtual void Reset() { enabled = 1; }

    std::uint8_t enabled = 1;
};

class vehAudio : public parFileIO {
public:
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vehAudio"; }
};
