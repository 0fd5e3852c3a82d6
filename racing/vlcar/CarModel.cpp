#include "racing/vlcar/CarModel.h"

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/vehicle/Pivot.h"

#include <cstdio>

void vlCarModel::Setup(vehChassis* owner, const char* name)
{
    m_exhaust.Setup(owner, name);
    for (int i = 0; i < vlExhaust::kMaxPipes; ++i) {
        char     locator[8];
        Matrix34 pipe;
        std::snprintf(locator, sizeof locator, "flame%d", i);
        if (!GetPivot(pipe, name, locator))
            continue;
        char model[96];
        std::snprintf(model, sizeof model, "%s_flame%d_h", name, i);
        m_exhaust.AddEmitter(pipe, gfxModel::GetFrom("model", model));
    }
}
