// A replay stream played back frame by frame as the race would: the divergence check reads the
// car's recorded positions every 30 frames and the car reads its input word each frame, until
// the stream ends or diverges.
// Inputs up to 1 MiB: a race of input words and recorded positions.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/replay/Replay.h"
#include "racing/vlgame/world/PlayerManager.h"
#include "racing/vlgame/world/StubCar.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/Process.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static vlPlayerManager* players = vlPlayerManager::Create();
    static vlReplay*        replay = new vlReplay;
    const std::vector<std::uint8_t> bytes(data, data + size);
    CatchProcessExit([&] {
        if (!datReplay::StartPlaying(bytes.data(), static_cast<std::uint32_t>(bytes.size())))
            return;
        for (int frame = 0; frame < 10000; ++frame) {
            if (!replay->CheckDivergence())
                break;
            players->Car(0)->Drive(0);
            if (!datReplay::EndFrame())
                break;
        }
        datReplay::Stop();
    });
    return 0;
}
