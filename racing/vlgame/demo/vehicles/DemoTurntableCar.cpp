// The car on the main menu's turntable when the front end's loader loads every car up front (the
// option noferesources): from the models "<car>_body_ui_h" and "<car>_wheels_ui_h", the demo
// car's and the demo bike's race body and front wheel. Otherwise it pages them in from
// "ui_asyncx.dat".

#include "racing/vlgame/demo/DemoContent.h"

#include <string>

void vlAddDemoTurntableCar(vlDemoFiles& files)
{
    for (const char* name : {kDemoCar, kDemoBike}) {
        const std::string car = std::string("model/") + name;
        files[car + "_body_ui_h.xmod"] = files.at(car + "_body_h.xmod");
        files[car + "_wheels_ui_h.xmod"] = files.at(car + "_whl0_h.xmod");
    }
}
