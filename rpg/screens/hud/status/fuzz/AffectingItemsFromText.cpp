// Reads arbitrary bytes as an affecting item, a list of them or one of the two icon actions with
// the text object reader, over fixed game data (FuzzGameData.h) and a player character. A list
// that loads is sorted by a refresh, counted down by the first byte's seconds, copied for the
// client and drawn; an item gives its fraction; an action runs on the character. Whatever the
// text holds, fractions stay within [0, 1], a copy's times are whole twentieths of a second, and
// reading ends with an answer, never with the process's exit.
// Inputs up to 64 KiB.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/screens/hud/status/AffectingPlayerArray.h"
#include "rpg/screens/hud/status/AffectingPlayerIconActions.h"
#include "rpg/screens/hud/status/AffectingPlayerItem.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

CEntityWalking* g_pHero = nullptr;  // kept to the end
CFrame*         g_pScreen = nullptr;

void CheckFraction(const CAffectingPlayerItem& item)
{
    const float fraction = item.GetFraction();
    if (!(fraction >= 0.0f && fraction <= 1.0f)) std::abort();
}

void ExerciseList(CAffectingPlayerArray& list, std::uint8_t choice)
{
    list.AddOrRefresh(choice, static_cast<float>(choice) * 0.5f, "Fuzzed");
    list.CountDown(static_cast<float>(choice) * 0.1f);
    for (std::uint32_t i = 0; i < list.GetCount(); ++i)
        if (const CAffectingPlayerItem* item = list.GetItem(i)) CheckFraction(*item);
    list.Draw(*g_pScreen);
    list.Remove(choice);
}

void ReadOne(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    CFileBuf                 bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (!object) return;
    if (object->IsKindOf(CAffectingPlayerItem::GetStaticClassInfo())) {
        CheckFraction(static_cast<CAffectingPlayerItem&>(*object));
    } else if (object->IsKindOf(CAffectingPlayerArray::GetStaticClassInfo())) {
        ExerciseList(static_cast<CAffectingPlayerArray&>(*object), choice);
    } else if (object->IsKindOf(CAction::GetStaticClassInfo())) {
        static_cast<CAction&>(*object).ExecuteOnTarget(nullptr, nullptr, nullptr, g_pHero);
        CAffectingPlayerArray copy;
        copy.CopyForClient(g_pHero);
        for (std::uint32_t i = 0; i < copy.GetCount(); ++i) {
            const float twentieths = copy.GetItem(i)->GetRemainingTime() * 20.0f;
            if (std::isfinite(twentieths) && std::fabs(twentieths) < 1.0e6f &&
                std::fabs(twentieths - std::round(twentieths)) > 1.0e-2f)
                std::abort();
        }
        ExerciseList(*GetAffectingPlayerArray(g_pHero), choice);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("affecting-items");
    g_pHero = new CEntityWalking;
    g_pHero->ResetToDefaults();
    g_pHero->AddAI(new CAICharacterProfile);
    g_pScreen = new CFrame;
    g_pScreen->Create(200, 50, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    CatchProcessExit([&] { ReadOne(data[0], data + 1, size - 1); });
    return 0;
}
