/*
 * Sizes a map and fills it with stationary, collideable polygon walls, drawing their places from
 * the caller's generator, whose later draws therefore depend on the number of walls.
 */
#include "rpg/ai/bench/BenchWalls.h"

#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/FreeRangePoly.h"

void AddBenchWalls(CLayer& map, std::mt19937& random, int side)
{
    map.SetSize(side, side);
    std::uniform_real_distribution<float> place(100.0f, static_cast<float>(side) - 196.0f);
    const double scale = static_cast<double>(side) / 4096.0;
    // Scales with the area and rounds to the nearest whole: a side of 1024 gives 60 x 0.0625 =
    // 3.75, so 4 walls; 2048 gives 15 and 4096 gives 60.
    const int    walls = static_cast<int>(60.0 * scale * scale + 0.5);
    for (int i = 0; i < walls; ++i) {
        const float x = place(random), y = place(random);
        const bool  across = i % 2 == 0;
        auto*       wall = new CFreeRangePoly;
        wall->ResetToDefaults();
        CPoly2D     box;
        const float w = across ? 400.0f : 20.0f, h = across ? 20.0f : 400.0f;
        for (Poly2DPoint c : {Poly2DPoint{x, y}, Poly2DPoint{x + w, y}, Poly2DPoint{x + w, y + h}, Poly2DPoint{x, y + h}})
            box.AddPoint(c.x, c.y);
        box.Close();
        wall->SetBoundsPolygon(&box);
        wall->SetFlags(LayerPartFlags::kActive | LayerPartFlags::kCollideable | LayerPartFlags::kStationary);
        map.AddLayerPart(wall);
    }
}
