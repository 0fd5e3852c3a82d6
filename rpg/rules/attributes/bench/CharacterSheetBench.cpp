// The character sheet's refresh for a character carrying 100 items: available perks refreshed,
// a fresh sheet filled and compared with the one sent last (unchanged, as in most frames).
// Reported as the frame budget of 1/30 s over the refresh's time (`refreshes_per_budget`, above
// 1.0 it fits), timed by the benchmark thread's CPU time over the whole run, so time the machine
// gives to other processes does not count and no clock is read per refresh. Then the bytes of one changed attribute's message against zlib's compress2 of
// the whole sheet's message (`bytes_per_change`, `zlib_whole_sheet`, `zlib_over_change`).
// Run from a Release build.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include "platform/win32/Backend.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int    kItems = 100;
constexpr double kFrameBudget = 1.0 / 30.0;

struct SCharacter {
    std::unique_ptr<CEntityWalking> entity;
    CAICharacterProfile*            profile = nullptr;  // the entity's
};

SCharacter& Character()
{
    static SCharacter made = [] {
        SelectBackend("headless");
        MountFuzzGameData("character-sheet-bench");
        SCharacter character;
        character.entity = std::make_unique<CEntityWalking>();
        character.entity->ResetToDefaults();
        character.profile = new CAICharacterProfile;
        character.profile->InitializeStats(false);
        character.entity->AddAI(character.profile);
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        character.entity->AddAI(inventory);
        CInventoryItemList& items = GetInventoryItemList();
        const CObject* sword = items.GetAt(items.FindIndexByName("Sword", 0));
        if (!sword) std::abort();
        for (int i = 0; i < kItems; ++i)
            inventory->AddItem(static_cast<CInventoryItem*>(sword->Clone(0, 0)), character.entity.get());
        return character;
    }();
    return made;
}

void BM_HundredItemSheetRefresh(benchmark::State& state)
{
    SCharacter& character = Character();
    CCharacterClientData sent;
    sent.FillFromCharacter(*character.profile, character.entity.get());
    for (auto _ : state) {
        character.profile->UpdateAvailablePerks();
        auto sheet = std::make_unique<CCharacterClientData>();
        sheet->FillFromCharacter(*character.profile, character.entity.get());
        benchmark::DoNotOptimize(sheet->IsEqualTo(sent));
    }
    // A rate counter divides by the run's thread CPU time: the budget over one refresh's time.
    state.counters["refreshes_per_budget"] =
        benchmark::Counter(kFrameBudget, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HundredItemSheetRefresh)->Unit(benchmark::kMicrosecond);

void BM_ChangeAgainstCompressedSheet(benchmark::State& state)
{
    SCharacter& character = Character();
    CCharacterClientData before;
    before.FillFromCharacter(*character.profile, character.entity.get());
    character.profile->AddAttributeTemporaryModifier(1, 2.0f);
    CCharacterClientData after;
    after.FillFromCharacter(*character.profile, character.entity.get());
    character.profile->AddAttributeTemporaryModifier(1, -2.0f);
    std::uint32_t changeBytes = 0;
    uLongf        packed = 0;
    for (auto _ : state) {
        CMessageBlock change, whole;
        after.WriteToMessage(change, &before);
        after.WriteToMessage(whole, nullptr);
        std::vector<Bytef> out(compressBound(whole.GetSize()));
        packed = out.size();
        if (compress2(out.data(), &packed, whole.GetData(), whole.GetSize(), Z_BEST_COMPRESSION) != Z_OK)
            state.SkipWithError("compress2 failed");
        changeBytes = change.GetSize();
    }
    state.counters["bytes_per_change"] = changeBytes;
    state.counters["zlib_whole_sheet"] = static_cast<double>(packed);
    state.counters["zlib_over_change"] = changeBytes ? static_cast<double>(packed) / changeBytes : 0;
}
BENCHMARK(BM_ChangeAgainstCompressedSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
