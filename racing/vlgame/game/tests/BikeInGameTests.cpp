// A motorcycle as the player's vehicle through the running game's frames: the player manager's
// factory gives the two-wheeler its rider, the rider rides the race's frames, and a bike laid on
// its side wipes out and throws the rider.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/rider/Character.h"
#include "racing/vlcar/rider/tests/RiderContent.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include <string>

namespace {

// A two-wheeler of the car table.
constexpr const char* kBike = "vp_cbr929a";

class BikeInGame : public RaceInGameTest {
protected:
    // The rider is written as the rider tests write it ("model/*.mod", "texture/*.tga"): the
    // engine's own folder and extension are put back for this test, as an earlier test that ran
    // the game's configuration may have left the game's in force.
    void SetUp() override
    {
        m_textureFolder = gfxSetTextureFolder("texture");
        m_modelExtension = gfxModelExtension;
        gfxModelExtension = "mod";
        RaceInGameTest::SetUp();
    }
    void TearDown() override
    {
        RaceInGameTest::TearDown();
        gfxModelExtension = m_modelExtension;
        gfxSetTextureFolder(m_textureFolder);
    }
    // The test bike ("whl0" ahead in the direction of travel, "whl2" behind, on the middle line)
    // with the code-made rider, as the player's vehicle.
    void WriteBike()
    {
        rider_content::Write([this](const std::string& path, const std::string& bytes) { Write(path, bytes); }, kBike, 2);
        for (const auto& [path, bytes] : TestCarFiles(kBike, {0, 2}))
            Write(path, bytes);
        Write(std::string("geometry/") + kBike + "_whl0.mtx", PivotBytes({0.0f, kTestWheelY, -kTestWheelZ}));
        Write(std::string("geometry/") + kBike + "_whl2.mtx", PivotBytes({0.0f, kTestWheelY, kTestWheelZ}));
        VLCONFIG.mRaceConfig.mPlayers[0].mCar = vlFindName(vlCarNames, kBike);
    }

    const char* m_textureFolder = nullptr;
    const char* m_modelExtension = nullptr;
};

TEST_F(BikeInGame, ThePlayersBikeCarriesItsRiderAndAWipeoutThrowsIt)
{
    WriteBike();
    EnterSprint({60, 120});
    ASSERT_NE(vlGetPlayer(0), nullptr) << console;
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;
    vlCar& bike = *vlGetPlayer(0)->GetCar();
    ASSERT_EQ(bike.GetCarSim()->GetNumWheels(), 2);
    auto* rider = dynamic_cast<vlCharacter*>(bike.GetDriver());
    ASSERT_NE(rider, nullptr) << "the player's two-wheeler gets the rider";
    EXPECT_EQ(rider->GetRiderMatrix(), &rider->GetWorldMatrix());
    EXPECT_EQ(rider->GetVariantCount(), 2);

    Matrix34& m = bike.GetCarSim()->GetBody()->GetMatrix();
    m.a.Set(0.0f, 1.0f, 0.0f);
    m.b.Set(-1.0f, 0.0f, 0.0f);
    Frame();
    EXPECT_EQ(bike.GetCarSim()->GetState(), vlCarSim::kWipedOut);
    EXPECT_GE(rider->GetOneShot(), 12);
    EXPECT_LE(rider->GetOneShot(), 16);
}

} // namespace
