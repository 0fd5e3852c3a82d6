#pragma once
// The layer part of the map benchmarks: a point on the map whose drawn, bounds and sorting
// rectangles are the 40 x 40 square below and right of it, and whose position rectangle is its
// pixel. Its class is registered, so maps of it are written and read like any other.

#include "rpg/world/parts/SimpleLayerPart.h"

class CMapBenchPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CMapBenchPart)

public:
    static constexpr LONG kSize = 40;

    ~CMapBenchPart() override { DestroyOwnFields(); }
    bool GetScreenRect(RECT& out, int kind, const POINT*) const override
    {
        const LONG x = GetXInt(), y = GetYInt();
        out = kind == RectKind::kPosition ? RECT{x, y, x + 1, y + 1} : RECT{x, y, x + kSize, y + kSize};
        return true;
    }
    bool HitTest(std::int32_t, std::int32_t, int) const override { return false; }
};

// Selects the headless back end and makes a scratch folder of this process's own the current
// folder, once; the map benchmarks write their map files there. The folder goes at exit.
void EnterMapBenchFolder();

// Writes a size x size map named `name` to the file, with `parts` bench parts at places drawn from
// a fixed seed; false when it cannot be written.
bool WriteBenchMap(const char* path, const char* name, int size, int parts);
