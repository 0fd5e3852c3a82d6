// The city's sound data read as the game reads it: the first byte chooses a "sndDat" file read
// by a 3-D set or by a sound area of three spheres, or a run of "sound_ref" blocks. Counts and
// names from the data must stay within the sets' capacities (every pick names a slot) and
// malformed blocks end in a caught fatal report.
// Inputs up to 64 KiB: a sound-effect file or a city's sound reference blocks.

#include "racing/vlaudio/ambience/SoundFxArea.h"
#include "racing/vlaudio/ambience/SoundRef.h"
#include "racing/vlaudio/soundfx/SoundFx.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>

namespace {
void PickAll(vlSoundFxSelector& set)
{
    for (int i = 0; i < 8; ++i) {
        const int pick = set.Pick();
        if (set.GetNumSounds() > 0 && (pick < 0 || pick >= set.GetMaxSounds()))
            std::abort();
        set.PickSound();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    FuzzMemoryStream stream(data + 1, size - 1);
    datAsciiTokenizer tokens("fuzz", stream.Get());
    CatchProcessExit([&] {
        switch (data[0] % 3) {
        case 0: {
            vlSoundFx3D set;
            set.Read(tokens);
            PickAll(set);
            break;
        }
        case 1: {
            vlSoundFxArea area;
            for (int i = 0; i < 3; ++i)
                area.GetControl().AddSphere({0, 0, static_cast<float>(i)}, 10.0f, 11.0f);
            area.Read(tokens);
            PickAll(area);
            area.GetControl().UpdateGain();
            break;
        }
        default: {
            vlSoundRefList refs;
            refs.Load(tokens, "city", 16);
            refs.UpdateAll();
            break;
        }
        }
    });
    return 0;
}
