#pragma once
// vlDamageEvent: one change of a car's damage (the new total, whether the car wipes out,
// explodes or blasts, and the body panel it reached), applied to the car at once or carried to
// the other machines in a PLAYER_DAMAGE message with the impulse of the hit.
//
// The message is 60 bytes; the network layer fills the first 28 (the peer packet's header),
// this file the payload: the racer index at 28, the 16-byte event at 32, the impulse at 48,
// little-endian. Decoding a peer's message checks it before anyone uses it: the panel index is
// below 11 or 255, the total and impulse are finite; a failed check answers false and leaves
// the outputs unspecified. Pure functions; any thread.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

struct vlDamageEvent {
    static constexpr std::uint8_t kNoPanel = 255;
    static constexpr int kPanelCount = 11;

    float         total = 0.0f;
    std::uint8_t  wipeout = 0;
    std::uint8_t  explode = 0;
    std::uint8_t  blast = 0;
    std::uint8_t  panel = kNoPanel;
    std::int32_t  panelHealth = 0;
    std::int32_t  panelState = 0;
};

constexpr int vlPlayerDamageType = 54;
constexpr int vlPlayerDamageBytes = 60;

void vlEncodePlayerDamage(std::uint8_t (&packet)[vlPlayerDamageBytes], std::uint8_t racer, const vlDamageEvent& event,
                          const Vector3& impulse);
bool vlDecodePlayerDamage(const std::uint8_t* packet, int length, std::uint8_t& racer, vlDamageEvent& event,
                          Vector3& impulse);
