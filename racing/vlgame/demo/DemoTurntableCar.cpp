// The car on the main menu's turntable. The game does not run from packed resources, so the
// front end's loader loads every car up front from the models "<car>_body_ui_h" and
// "<car>_wheels_ui_h": the demo car's are its race body and wheel.

#include "racing/vlgame/demo/DemoContent.h"

#include <string>

void vlAddDemoTurntableCar(vlDemoFiles& files)
{
    const std::string car = std::string("model/") + kDemoCar;
    files[car + "_body_ui_h.xmod"] = files.at(car + "_body_h.xmod");
    files[car + "_wheels_ui_h.xmod"] = files.at(car + "_whl0_h.xmod");
}
