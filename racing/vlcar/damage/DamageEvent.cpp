/*
 * Packs one damage change and its impulse into a peer packet and reads it back. Both functions
 * work from the same three offsets, so a change of layout has to touch both. The encoder writes
 * from byte 28 on and checks nothing; the decoder tests the length before it reads, and the values
 * once they are out.
 */
#include "racing/vlcar/damage/DamageEvent.h"

#include <cmath>

#include "racing/zel/src/core/LittleEndian.h"

namespace {

constexpr int kRacerAt = 28, kEventAt = 32, kImpulseAt = 48;

} // namespace

void vlEncodePlayerDamage(std::uint8_t (&packet)[vlPlayerDamageBytes], std::uint8_t racer, const vlDamageEvent& event,
                          const Vector3& impulse)
{
    packet[kRacerAt] = racer;
    // Clears the padding up to the event at 32, so that bytes left in the caller's buffer are not
    // sent.
    packet[kRacerAt + 1] = packet[kRacerAt + 2] = packet[kRacerAt + 3] = 0;
    std::uint8_t* at = packet + kEventAt;
    coreStoreF32(at, event.total);
    at[4] = event.wipeout;
    at[5] = event.explode;
    at[6] = event.blast;
    at[7] = event.panel;
    coreStoreS32(at + 8, event.panelHealth);
    coreStoreS32(at + 12, event.panelState);
    coreStoreF32(packet + kImpulseAt, impulse.x);
    coreStoreF32(packet + kImpulseAt + 4, impulse.y);
    coreStoreF32(packet + kImpulseAt + 8, impulse.z);
}

bool vlDecodePlayerDamage(const std::uint8_t* packet, int length, std::uint8_t& racer, vlDamageEvent& event,
                          Vector3& impulse)
{
    if (!packet || length < vlPlayerDamageBytes)
        return false;
    racer = packet[kRacerAt];
    const std::uint8_t* at = packet + kEventAt;
    event.total = coreLoadF32(at);
    event.wipeout = at[4];
    event.explode = at[5];
    event.blast = at[6];
    event.panel = at[7];
    event.panelHealth = coreLoadS32(at + 8);
    event.panelState = coreLoadS32(at + 12);
    impulse.Set(coreLoadF32(packet + kImpulseAt), coreLoadF32(packet + kImpulseAt + 4),
                coreLoadF32(packet + kImpulseAt + 8));
    // A NaN total would make MaxDamage <= lastTotal false however hard the car was hit.
    if (!std::isfinite(event.total) || !impulse.IsFinite())
        return false;
    return event.panel < vlDamageEvent::kPanelCount || event.panel == vlDamageEvent::kNoPanel;
}
