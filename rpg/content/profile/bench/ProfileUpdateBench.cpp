// One frame (1/30 s) of 200 characters' profile updates, each character with fire queued over
// time (3 a second, dealt every 5 seconds through the damage coordinator), mana filling toward
// its capacity and hit points healing toward their maximum, against the same bookkeeping in
// plain C++ over an array of structs (`plain_over_ours`, above 1.0 ours is faster; `control` the
// plain side against itself). The plain side reads its numbers through bench::Hide; the pair
// timer alternates which side runs first. Run from a Release build.
#include "bench/PairTimer.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/Backend.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int   kCharacters = 200;
constexpr float kFrame = 1.0f / 30.0f;

struct SScene {
    std::unique_ptr<CLayer>         map;
    std::vector<CEntityWalking*>    characters;  // the map's
    std::unique_ptr<CObject>        fire;        // a CQURNDamageOverTime
};

void QueueFire(SScene& scene, CEntityWalking& character)
{
    const CObject* fire = scene.fire.get();
    CAICharacterProfile::GetFromLayerPart(&character)->QueueDamageOverTime(&fire, 1);
}

SScene& Scene()
{
    static SScene made = [] {
        SelectBackend("headless");
        MountFuzzGameData("profile-update-bench");
        SScene scene;
        std::string text = "CQURNDamageOverTime\n{\nDamage Type=Fire\nDamage Amount=" + fuzz_game_data::Constant("3") +
                           "Duration=" + fuzz_game_data::Constant("1000") + "}\n";
        CFileBuf bytes(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<int>(text.size()), false);
        scene.fire.reset(LoadObjectFromBuffer(bytes, 0, nullptr));
        if (!scene.fire) std::abort();
        scene.map = std::make_unique<CLayer>();
        if (!scene.map->SetSize(2000, 2000)) std::abort();
        for (int i = 0; i < kCharacters; ++i) {
            auto* part = new CEntityWalking;
            part->ResetToDefaults();
            part->SetMapPositionXY(static_cast<float>(10 * (i % 100)), static_cast<float>(10 * (i / 100)));
            scene.map->AddLayerPart(part);
            auto* profile = new CAICharacterProfile;
            profile->ResetToDefaults();
            part->AddAI(profile);
            profile->SetActor(part);
            scene.characters.push_back(part);
            QueueFire(scene, *part);
        }
        return scene;
    }();
    return made;
}

struct SPlainCharacter {
    float mana, manaCapacity, manaRate;
    float hitPoints, maxHitPoints, healingRate;
    float fireRate, fireRemaining, sinceDamage, period;
};

}  // namespace

// The same frame over plain structs; out of line, like a call into our library.
BENCH_OUT_OF_LINE void PlainProfileFrame(SPlainCharacter* characters, int count, float frame)
{
    for (int i = 0; i < count; ++i) {
        SPlainCharacter& c = characters[i];
        c.mana = std::min(c.mana + c.manaRate * frame, c.manaCapacity);
        if (c.hitPoints < c.maxHitPoints) c.hitPoints = std::min(c.hitPoints + c.healingRate * 0.1f * frame, c.maxHitPoints);
        if (c.fireRemaining <= 0.0f) continue;
        c.sinceDamage += frame;
        if (c.sinceDamage < c.period) continue;
        c.hitPoints = std::max(0.0f, c.hitPoints - c.fireRate * c.period);
        c.fireRemaining -= c.sinceDamage;
        c.sinceDamage = 0.0f;
    }
}

namespace {

void BM_TwoHundredProfilesWithQueues(benchmark::State& state)
{
    SScene& scene = Scene();
    std::vector<SPlainCharacter> plain(kCharacters, SPlainCharacter{0, 20, 1, 100, 100, 1, 3, 1000, 0, 5});
    ReportSpeedRatio(
        state, "plain_over_ours",
        [&] {
            for (CEntityWalking* character : scene.characters) {
                CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
                profile->Update(character, kFrame);
                // Kept burning and alive from frame to frame.
                if (profile->GetQueuedDamageCount() == 0) QueueFire(scene, *character);
                if (character->GetHitPoints() < 1.0f) character->Heal(character->GetCurDamage());
            }
        },
        [&] {
            SPlainCharacter* characters = plain.data();
            float            frame = kFrame;
            bench::Hide(characters);
            bench::Hide(frame);
            PlainProfileFrame(characters, kCharacters, frame);
            for (SPlainCharacter& c : plain) {
                if (c.fireRemaining <= 0.0f) c.fireRemaining = 1000.0f;
                if (c.hitPoints < 1.0f) c.hitPoints = c.maxHitPoints;
            }
        });
}
BENCHMARK(BM_TwoHundredProfilesWithQueues)->Unit(benchmark::kMicrosecond);

}  // namespace
