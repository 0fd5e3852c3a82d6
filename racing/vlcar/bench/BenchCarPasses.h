#pragma once
// One frame of the car passes over the vehicle benchmarks' field, on whichever pipeline is
// running. Included by benchmarks only.

#include "racing/vlcar/bench/BenchCarField.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include "bench/Hide.h"

namespace bench_field {

// A frame's car passes, in the order the game draws them.
constexpr int kCarPasses[] = {kCarPassGlows, kCarPassShadows, kCarPassBody, kCarPassLights, kCarPassProjection};

// Draws every car of `field` in each pass (the body pass alone unless `allPasses`), seen from
// `camera` through `view`, between the pipeline's frame begin and end.
inline void DrawCarPasses(CarField& field, gfxViewport* view, const Matrix34& camera, bool allPasses)
{
    PIPE.BeginFrame();
    gfxSetViewport(view);
    gfxSetCameraMatrix(camera);
    for (const int pass : kCarPasses) {
        if (!allPasses && pass != kCarPassBody)
            continue;
        for (int i = 0; i < field.Count(); ++i) {
            vlCarModel* model = field.Car(i).GetCarModel();
            bench::Hide(model);
            model->Draw(pass);
        }
    }
    vglEndFrame();
    PIPE.EndFrame();
}

} // namespace bench_field
