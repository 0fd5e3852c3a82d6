#pragma once
// vehInput: a player's car input. Each frame it reads the player's actions (vlControl) and
// turns them into the car's controls: a drive/brake/reverse pedal state machine, a handbrake,
// rate-limited and speed-sensitive steering, weight transfer with flick detection, and the
// nitro, power-up, look-back, headlight and horn buttons; then it hands them to the car at once.
// The map, map-zoom and music keys act at once on the player's HUD and the music; a wheel with
// force feedback gets its steering load, centring and damping. While the game is paused
// locally the pedals, handbrake, buttons and keys read as released.
// Tunable "vehInput" in "tune/vehicle", named after the car.
//
// Only the local player's input reads the devices (player 0's, or in a network race the
// player of this machine's slot, whose peers' cars take their inputs from the network); a
// device kind of -1 reads nothing. The car is
// borrowed and outlives the input; the input owns its control mapping. Main thread only;
// nothing allocates per frame.

#include <cstdint>
#include <memory>

#include "racing/zel/src/vehicle/driver/Controls.h"

class datParser;
class vlCar;
class vlControl;

class vehInput : public vehControls {
public:
    // Button word bits.
    static constexpr std::uint16_t kWeightXfer = 0x0001, kHeadlights = 0x0002, kTurbo = 0x0004, kNitro = 0x0008,
                                   kFire = 0x0010, kLookBack = 0x0020, kHorn = 0x0040, kFlick = 0x0080,
                                   kShiftUp = 0x0100, kShiftDown = 0x0200, kCamera = 0x0400;
    // Pedal states.
    enum Pedal : std::int32_t { kIdle, kDriving, kReversing, kBraking, kBrakingReverse };

    vehInput(int index, int transmissionMode, int device);
    ~vehInput() override;

    void AddFields(datParser& parser) override;
    void Reset() override;
    // Reads the mapped actions and drives the car.
    void Update() override;
    void SetIndex(int newIndex) override;
    // Takes the transmission setting and rebinds the mapping.
    void Configure(int index);
    // Binds the input to the car and reads its tune file.
    void Init(vlCar* car, const char* name);

    // One frame of the pedal state machine: pedal p (-1 brake/reverse .. 1 gas) at speed v.
    void  RunPedal(float p, float speed, bool bike, float& t, float& b);
    // The steering scale at that speed.
    float SpeedFactor(float speed) const;

    // The 11-byte record peers exchange: flags (16-bit little-endian), throttle, brake and
    // handbrake (x 255), steering (x 127), gear, lean pitch and roll (x 127), direction, valid.
    static constexpr int kNetRecordSize = 11;
    void EncodeNetRecord(std::uint8_t (&out)[kNetRecordSize]) const;
    // Takes a peer's record and drives the car with it. A direction other than +1 or -1 or a
    // set valid byte missing refuses it; the gear is clamped to the car's gearbox.
    bool SetNetRecord(const std::uint8_t (&record)[kNetRecordSize]);
    // The frame's values into, or out of, the running replay.
    void WriteRecorded() const;
    void ReadRecorded();

    // The steering load, centring and damping of a force-feedback wheel on the player's channel.
    void UpdateFeedback();

    vlControl& Control() { return *m_control; }
    // Whether Update reads the devices: a device kind of 0 to 2 (a player with control).
    bool       ReadsDevices() const { return deviceKind >= 0 && deviceKind <= 2; }
    int        MapZoom() const { return m_mapZoom; }
    int        Direction() const { return m_direction; }
    // Whether this input belongs to the player at this machine's devices.
    bool       IsLocal() const;
    int        PedalState() const { return m_pedal; }

    float SteerRate = 10.0f;
    float HandbrakeRate = 0.0f;
    float DriftRate = 1.0f;
    float SSSValue = 1.0f;
    float SSSThreshold = 25.0f;

private:
    void UpdateMapped();
    void Steering(float target, float speed);
    void Buttons(bool paused);
    void Keys();
    void ApplyToCar();

    std::int32_t               m_mapZoom = 3;
    std::int32_t               m_transmissionMode;
    vlCar*                     m_car = nullptr;
    std::int32_t               m_direction = 1;
    std::int32_t               m_pedal = kIdle;
    float                      m_lastSteering = 0.0f;
    std::unique_ptr<vlControl> m_control;
};
