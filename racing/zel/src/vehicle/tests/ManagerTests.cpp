// The vehicle manager's lists and passes, and the factory's build order.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

class ManagerTest : public VehicleFixture {};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(ManagerTest, CarsAddTheirPartsAndRemoveTwiceWarnsOncePerList)
{
    WriteCar("vp_test");
    UseManager(2);
    vehAuto& car = Build("vp_test");
    // No stuck detector, gyro, control record or driver: those lists stay empty.
    EXPECT_EQ(manager->Vehicles().count, 1);
    EXPECT_EQ(manager->Wheels().count, 4);
    EXPECT_EQ(manager->Drivetrains().count, 2);
    EXPECT_EQ(manager->Axles().count, 2);
    EXPECT_EQ(manager->Feedbacks().count, 1);
    EXPECT_EQ(manager->Gyros().count + manager->Stucks().count + manager->ControlRecords().count +
                  manager->Drivers().count, 0);
    Frames(60);   // every other list still runs
    EXPECT_EQ(Chassis(car).NumWheelsOnGround(), 4);

    manager->Remove(car);
    EXPECT_EQ(manager->Vehicles().count + manager->Wheels().count + manager->Feedbacks().count, 0);
    console.clear();
    manager->Remove(car);
    // vehicles, simulations, engines, gearboxes, aerodynamics, water, 2 drivetrains, 4 wheels,
    // 2 axles and the feedback: one warning for each part the second removal looks for.
    EXPECT_EQ(Count(console, "vehAutoMgr::DelElement"), 15) << console;
    EXPECT_EQ(manager->Vehicles().count, 0);
    manager->Add(car);   // for the fixture's removal
}

TEST_F(ManagerTest, ListsFullOfCarsRefuseTheNextWhole)
{
    WriteCar("vp_test");
    UseManager(1);
    Build("vp_test");
    console.clear();
    Build("vp_test", {5.0f, 1.0f, 0.0f});
    EXPECT_NE(console.find("vehAutoMgr::Add"), std::string::npos);
    EXPECT_EQ(manager->Vehicles().count, 1);
    EXPECT_EQ(manager->Wheels().count, 4);
    cars.pop_back();   // never added: the fixture must not remove it
}

TEST_F(ManagerTest, FactoryMakesTheSimulationBeforeTheControls)
{
    struct OrderFactory : vehFactory {
        using vehFactory::vehFactory;
        std::string order;
        void MakeCar() override
        {
            order += "car ";
            m_product.reset(new vehAuto);
        }
        void MakeSim() override { order += "sim "; }
        void MakeInput() override { order += m_product->GetSim() ? "input-after-sim " : "input "; }
        void MakeModel() override { order += "model "; }
        void MakeDamage() override { order += "damage "; }
        void MakeAudio() override { order += "audio "; }
    };
    OrderFactory factory("a_name_longer_than_sixty_three_characters_is_cut_to_fit_its_buffer_xx");
    auto car = factory.Build();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(factory.order, "car sim input model damage audio ");
    ASSERT_NE(car->GetFeedback(), nullptr);
    EXPECT_FALSE(car->GetFeedback()->IsEnabled());
    EXPECT_EQ(std::string(factory.GetName()).size(), 63u);

    struct NoCar : vehFactory {
        using vehFactory::vehFactory;
    };
    EXPECT_EQ(NoCar("x").Build(), nullptr);
}

}   // namespace
