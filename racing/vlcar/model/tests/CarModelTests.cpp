// The game car's render model: its body is the model "<car>_body_h".

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/model/CarModel.h"

#include "platform/win32/system/output/Console.h"

#include <string>

namespace {

class CarModelTest : public GameCarFixture {};

TEST_F(CarModelTest, ACarWithoutItsBodyModelSaysWhichModelItMisses)
{
    WriteCar("vp_test");
    std::string console;
    SetConsoleCapture(&console);
    vlCar& car = BuildCar("vp_test");
    SetConsoleCapture(nullptr);
    ASSERT_NE(car.GetCarModel(), nullptr);
    EXPECT_NE(console.find("no body model 'vp_test_body_h'"), std::string::npos) << console;
}

} // namespace
