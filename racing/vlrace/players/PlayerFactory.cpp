/*
 * Builds a player's car by running a fixed chain of steps on one car held in m_product. Each step
 * makes a part, binds it to parts already on the car and hands it over through one of the car's
 * setters, so a step may rely on those before it. The race configuration decides the model detail,
 * force feedback, wheel particles and sound. At the end Build lists the car with the vehicle
 * manager and passes ownership to the caller, which leaves the factory empty.
 */
#include "racing/vleffects/car/CarSmoke.h"
#include "racing/vlrace/players/PlayerFactory.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/rider/CarDriverMotion.h"
#include "racing/vlcar/sim/CarFeedback.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/GameStuck.h"
#include "racing/vlcar/sim/gyro/GameGyro.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/particles/Track.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"
#include "racing/zel/src/vehicle/wheels/WheelPtx.h"

namespace {

constexpr std::uint32_t kCarTypeFlags = 64 | 2048;
constexpr int           kTrackPoints = 32;

bool IsNetworkGame() { return VLCONFIG.mLoadedRaceConfig.mNetworkRace != 0; }

// A player's car has the damageable panels and the high levels of detail unless a switch turns
// them off, or three or more players share one screen in a game off the network: their small
// views take the opponents' lighter models. Without the high levels a car draws its one-piece
// body, and its driver with it.
struct ModelDetail {
    bool damage;
    bool highLods;
};

// Three players sharing a screen lose both the damage panels and the high levels; three in a
// network game keep both, since each machine's screen is not split among them. The command-line
// switches turn each off separately.
ModelDetail PlayerModelDetail()
{
    const bool crowdedScreen = !IsNetworkGame() && VLCONFIG.mLoadedRaceConfig.mNumPlayers >= 3;
    return {!argIsSet("nodamage") && !crowdedScreen, !argIsSet("nohighlods") && !crowdedScreen};
}

} // namespace

vlPlayerFactory::vlPlayerFactory(const char* carName, int /*unused*/, int playerIndex, int inputChannel)
    : vehFactory(carName), m_playerIndex(playerIndex), m_inputChannel(inputChannel)
{
}

// The cast holds because MakeCar puts a vlCar into m_product; an override must do the same. Null
// before MakeCar and after Build has released the car.
vlCar* vlPlayerFactory::GetCar() const { return static_cast<vlCar*>(m_product.get()); }

// The order is a dependency chain: the model, damage and tracks read the simulation; the stuck
// detector, gyro and driver also take the input; the driver reads the model's paint variant. Move
// a step only after checking what it fetches from the car.
std::unique_ptr<vlCar> vlPlayerFactory::Build()
{
    MakeCar();
    MakeSim();
    MakeInput();
    MakeModel();
    MakeDamage();
    MakeStuck();
    MakeGyro();
    MakeDriver();
    MakeFeedback();
    MakeTracks();
    MakeWheelParticles();
    MakeSmoke();
    MakePowerUpState();
    MakeAudio();
    if (!m_product)
        return nullptr;
    if (vehAutoMgr* manager = vehAutoMgr::GetInstance())
        manager->Add(*m_product);
    // A base unique_ptr does not convert to a derived one, so the pointer is released and wrapped
    // again. The car's address stays the same, which keeps the manager's entry valid.
    return std::unique_ptr<vlCar>(static_cast<vlCar*>(m_product.release()));
}

void vlPlayerFactory::MakeCar() { m_product.reset(memNew vlCar); }

void vlPlayerFactory::MakeSim()
{
    vlCar* car = GetCar();
    car->SetSim(vlCarSim::Build(m_name, *car, m_playerIndex));
    if (phArchetype* archetype = car->GetArchetype())
        archetype->SetTypeFlag(kCarTypeFlags, true);
    // The player number is stored from bit 4 up as index + 1, so zero there can mean no player.
    // Index 0 gives 16, index 1 gives 32 and index 2 gives 48: it is a number, not one bit per
    // player. The OR keeps flags already set.
    car->flags = static_cast<std::uint16_t>(car->flags | (16 * (m_playerIndex + 1)));
    car->playerIndex = static_cast<std::uint8_t>(m_playerIndex);
    car->opponent = 0;
}

void vlPlayerFactory::MakeInput()
{
    if (m_inputChannel == -1)
        return;
    auto input = std::make_unique<vehInput>(0, 1, 0);
    // The reference is taken before the move and stays valid, since moving a unique_ptr does not
    // move the object. The input is thus already on the car when Init receives that car.
    vehInput& in = *input;
    GetCar()->SetControls(std::move(input));
    in.Init(GetCar(), m_name);
    in.SetIndex(m_inputChannel);
    in.Configure(m_inputChannel);
}

void vlPlayerFactory::MakeModel()
{
    auto model = std::make_unique<vlCarModel>();
    const ModelDetail detail = PlayerModelDetail();
    model->Setup(GetCar()->GetCarSim(), m_name, detail.damage, detail.highLods);
    model->Headlight(0).EnableCone();
    model->Headlight(1).EnableCone();
    GetCar()->SetModel(std::move(model));
    // The pattern is stored by player index, separately from the car's own model.
    vlSpotlight::SetHeadlightPattern(m_playerIndex, HeadlightPattern(m_name));
}

gfxTexture* vlPlayerFactory::HeadlightPattern(const char* carName)
{
    gfxTexture* pattern = HeadlightPatternTexture(carName);
    // The pattern is projected once over the lit area: clamped, its edges do not repeat around it.
    if (pattern)
        pattern->flags |= gfxTexture::kClampU | gfxTexture::kClampV;
    return pattern;
}

// The returned texture carries one reference for the caller on each path, whether it comes from
// the model or from gfxGetTexture.
gfxTexture* vlPlayerFactory::HeadlightPatternTexture(const char* carName)
{
    if (std::strcmp(carName, "vp_s2000") == 0)
        return gfxGetTexture("fx_headlight_xenon", true, false);
    char name[128];
    std::snprintf(name, sizeof name, "%s_xboxheadlight_h", carName);
    if (gfxModel* model = gfxModel::Get(name)) {
        // A model without packet lists or shaders has no first material to read, and the fallback
        // texture is used.
        const gfxShader* first = model->packetListCount > 0 && model->shaders ? model->shaders[0] : nullptr;
        gfxTexture* texture = first && first->texture0 ? first->texture0 : nullptr;
        // The reference must be taken before the model is released, because the model may hold the
        // last one and the texture would go with it.
        if (texture)
            ++texture->refCount;
        gfxModel::Release(model);
        if (texture)
            return texture;
    }
    return gfxGetTexture("fx_headlight_tex", true, false);
}

void vlPlayerFactory::MakeDamage()
{
    auto damage = std::make_unique<vlCarDamage>();
    damage->Init(*GetCar(), m_name);
    // The simulation gets a plain pointer while the car becomes the owner on the next line. The
    // object does not move, so the pointer stays good as long as the car keeps this damage part.
    GetCar()->GetCarSim()->SetDamageModel(damage.get());
    GetCar()->SetDamage(std::move(damage));
}

void vlPlayerFactory::MakeStuck()
{
    auto stuck = std::make_unique<vlGameStuck>();
    stuck->Init(GetCar()->GetCarSim(), GetCar()->GetControls(), m_name);
    GetCar()->SetStuck(std::move(stuck));
}

// Needs the simulation, which is dereferenced, and passes on whatever controls the car has; with
// input channel -1 MakeInput has attached none.
void vlPlayerFactory::MakeGyro()
{
    GetCar()->SetGyro(vlMakeGameGyro(*GetCar()->GetCarSim(), m_name, GetCar()->GetControls(), true));
}

void vlPlayerFactory::MakeDriver()
{
    // The paint variant is known once MakeModel has run; without a model the driver is made with
    // variant 0.
    const auto* model = static_cast<const vlCarModel*>(GetCar()->GetModel());
    GetCar()->SetDriver(vlMakeGameDriver(*GetCar()->GetCarSim(), GetCar()->GetControls(), m_name, true,
                                         model ? model->paintVariant : 0));
}

void vlPlayerFactory::MakeFeedback()
{
    // The mask keeps the index within 0 to 7, so 9 would read entry 1. A player without a local
    // controller gets no feedback part at all.
    const vlPlayerConfig& player = VLCONFIG.mLoadedRaceConfig.mPlayers[m_playerIndex & 7];
    if (player.mLocalController < 0)
        return;
    auto feedback = std::make_unique<vlCarFeedback>();
    feedback->SetCar(GetCar());
    const std::int32_t kind = player.GetForceFeedback();
    if (kind != 0 && kind != 1)
        // A setting from a damaged save game: the car drives on without feedback.
        coreErrorf("vlPlayerFactory::MakeFeedback(): unhandled force feedback type: %d", kind);
    // Any kind other than 1 leaves feedback disabled, but the part is still attached: a stored 5
    // is logged and then treated like 0.
    feedback->SetEnabled(kind == 1);
    GetCar()->SetFeedback(std::move(feedback));
}

// Each wheel gets its own track, as wide as that wheel, so the simulation must already have its
// wheels.
void vlPlayerFactory::MakeTracks()
{
    const vlCarSim* sim = GetCar()->GetCarSim();
    const int       count = sim->GetNumWheels();
    auto            tracks = std::make_unique<fxTrack[]>(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i)
        tracks[i].Init(sim->GetWheel(i).GetWidth(), kTrackPoints);
    GetCar()->SetTracks(count, std::move(tracks));
}

// Any city other than the two named here gets the last set, so a new city needs its own test if it
// has its own particles.
const char* vlPlayerFactory::ParticleSetFor(const char* city)
{
    if (std::strcmp(city, "paris") == 0)
        return "p_props_particle";
    if (std::strcmp(city, "tokyo") == 0)
        return "t_shared_particle";
    return "l_props_particle";
}

void vlPlayerFactory::MakeWheelParticles()
{
    const char* city = vlNameOf(vlCityNames, VLCONFIG.mLoadedRaceConfig.mCity);
    auto        particles = std::make_unique<vehWheelPtx>();
    // The city name can be null, which strcmp must not be given, hence the substitute.
    particles->Init(GetCar()->GetCarSim(), ParticleSetFor(city ? city : ""));
    GetCar()->SetWheelParticles(std::move(particles));
}

void vlPlayerFactory::MakeSmoke()
{
    auto smoke = std::make_unique<vlCarSmoke>();
    smoke->Init(GetCar()->GetCarSim());
    smoke->Setup(m_name);
    GetCar()->SetSmoke(std::move(smoke));
}

void vlPlayerFactory::MakePowerUpState() { GetCar()->SetPowerUpState(std::make_unique<vlPowerUpState>(m_playerIndex, GetCar())); }

void vlPlayerFactory::MakeAudio()
{
    const int  players = VLCONFIG.mLoadedRaceConfig.mNumPlayers;
    const bool remote = IsNetworkGame() && m_playerIndex != VLCONFIG.mLoadedRaceConfig.mLocalNetworkSlot;
    // Reduced sound goes to remote cars, and to everyone once enough cars are played: from two
    // players on one machine, or from four in a network game. With three in a network game the
    // local car keeps full sound and the other two are reduced; with four, the local one is
    // reduced as well.
    const bool reduced = remote || (IsNetworkGame() ? players >= 4 : players >= 2);
    auto       audio = std::make_unique<vlCarAudio>(reduced);
    audio->player = static_cast<std::uint8_t>(m_playerIndex);
    vlAudioManager* manager = vlAudioManager::GetInstance();
    // Remote players' cars are put in the opponents' sound group, though they are human. Without
    // an audio manager the sound is set up with no group.
    const auto group = remote ? vlAudioManager::kOpponentCarGroup : vlAudioManager::kPlayerCarGroup;
    audio->Init(GetCar(), m_name, manager ? manager->GetGroup(group) : nullptr);
    GetCar()->SetAudio(std::move(audio));
}
