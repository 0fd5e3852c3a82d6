// A peer's PLAYER_DAMAGE message of any content decoded and, when it passes its checks, applied
// to a car's damage part.
// Inputs up to 128 bytes: the message is 60 bytes; longer ones are read only that far.

#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/damage/DamageEvent.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t  racer = 0;
    vlDamageEvent event;
    Vector3       impulse;
    if (!vlDecodePlayerDamage(data, static_cast<int>(size), racer, event, impulse))
        return 0;
    vlCarDamage damage;
    damage.ApplyDamageEvent(event, impulse);
    damage.Update();
    return 0;
}
