#pragma once
// The least form of a player's car: one box collider in the game's physics level pushed by the
// player's input word, or, without a level (the car viewer), just a placed matrix. The input word is recorded into a running replay and, while a
// replay plays back, taken from it instead of the player. Main thread only.

#include "racing/vleffects/Shadow.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"

#include <cstdint>

class phLevel;

// The car's tune: file "tune/car/<name>.stub", words "mass:", "size:" (the box's width, height
// and length) and "force:" (each optional, in that order; values out of range are reported and
// the defaults kept).
struct vlStubCarTune {
    float   mass = 1200.0f;
    Vector3 size{2.0f, 1.0f, 4.0f};
    float   force = 12000.0f;   // newtons along each axis of the input

    void Load(const char* name);
};

class vlStubCar {
public:
    // Input word bits.
    static constexpr std::uint16_t kAccelerate = 1, kBrake = 2, kLeft = 4, kRight = 8;
    static constexpr int           kWheels = 4;

    explicit vlStubCar(const char* tuneName);
    ~vlStubCar();
    vlStubCar(const vlStubCar&) = delete;
    vlStubCar& operator=(const vlStubCar&) = delete;

    // Adds the car at the start position to the level; false when the level is full.
    bool AddToLevel(phLevel& level, const Vector3& start);
    // Back at the start, still.
    void Reset();
    // Takes this frame's input word (recorded or played back) and pushes the car by it.
    void Drive(std::uint16_t playerInput);
    // Places the car without physics.
    void SetMatrix(const Matrix34& matrix);

    // The shadow of the car's body cast by a light at `light`, as a car model draws it for each
    // nearby light (extrusion 6).
    void DrawShadow(const Vector3& light, float strength);

    // The position of the car's body (its placed matrix without a level).
    Vector3         Position() const;
    // The car body's world matrix (its placed matrix without a level).
    const Matrix34& WorldMatrix() const;
    const Matrix34& PlacedMatrix() const { return m_matrix; }
    vlStubCarTune&  Tune() { return m_tune; }
    float           SuspensionExtent(int wheel) const { return m_suspension[wheel]; }
    void            SetSuspensionExtent(int wheel, float extent) { m_suspension[wheel] = extent; }
    std::uint16_t   ControllerIndex() const { return m_controller; }
    void            SetControllerIndex(std::uint16_t index) { m_controller = index; }
    std::uint16_t   LevelIndex() const { return m_levelIndex; }

private:
    vlStubCarTune    m_tune;
    vlShadow         m_shadow;
    phInst           m_instance;
    phLevel*         m_level = nullptr;  // borrowed: the city layer's, while it is loaded
    std::uint16_t    m_levelIndex = 0xFFFF;
    std::uint16_t    m_controller = 0;
    Vector3          m_start;
    Matrix34         m_matrix;
    float            m_suspension[kWheels] = {0.3f, 0.3f, 0.3f, 0.3f};
};
