#pragma once
// CLandscapeAI
//
// Reshapes the terrain around its part at run time: while "Change Rate" is above 0, every update
// moves the elevation points inside a rectangle or an oval of "Width" x "Height" pixels centred
// on the part towards "Target Elevation", by whole units at that many units a second (the
// fraction is carried in "Leftover Error"), leaving alone points above "Do Not Modify If
// GreaterThan" or below "Do Not Modify If Less Than". It stops (rate 0) by its "Stop When" rule:
// as soon as any point inside is at the target, once a step changes nothing, or never. A script
// restarts it by setting the rate again. Each change is made on the map it runs on and sent to
// every other player as "CLandscapeAI::Client_AdjustTileElevation" (point column, row, and the
// amount offset by 255), which the client applies to its current map.
//
// Bad input: the point range is clamped to the terrain's points, so a huge shape costs no more
// than the terrain; a part without a terrain changes nothing. A client drops a call for no map
// and amounts outside -255..255 cannot be coded. Main thread only; nothing is allocated per step.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CEnumNameTable;
class CMessageBlock;
class CPlasmaTileMap;

namespace LandscapeShape {
constexpr std::int32_t kOval      = 0;
constexpr std::int32_t kRectangle = 1;
}  // namespace LandscapeShape

namespace LandscapeStop {
constexpr std::int32_t kAnyPointReachesTarget  = 0;
constexpr std::int32_t kAllPointsReachTarget   = 1;
constexpr std::int32_t kNever                  = 2;
}  // namespace LandscapeStop

CEnumNameTable& GetLandscapeShapeList();
CEnumNameTable& GetLandscapeStopList();

class CLandscapeAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CLandscapeAI)

public:
    static constexpr std::int32_t kMaxAdjustment = 255;

    ~CLandscapeAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // Applies one call from the server to the terrain of this machine's current map.
    static void HandleAdjustTileElevation(CMessageBlock& block);
    // Reads one call's fields, coded for this terrain's size, and applies it (points outside
    // the terrain change nothing).
    static void ApplyAdjustment(CMessageBlock& block, CPlasmaTileMap& terrain);
    // Writes one call's fields for a terrain of `columns` x `rows` points.
    static void WriteAdjustment(CMessageBlock& block, std::uint32_t column, std::uint32_t row, std::int32_t amount,
                                std::uint32_t columns, std::uint32_t rows);

    float GetChangeRate() const { return m_fChangeRate; }
    float GetLeftoverError() const { return m_fLeftoverError; }

private:
    // Moves the points of the shape by at most `step` units; true when any point changed.
    bool Reshape(CPlasmaTileMap& terrain, std::int32_t cx, std::int32_t cy, std::int32_t step);
    void SendAdjustment(const CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row, std::int32_t amount);

    std::int32_t m_nWidth = 32;                                     // "Width", pixels
    std::int32_t m_nHeight = 32;                                    // "Height", pixels
    float        m_fChangeRate = 40.0f;                             // "Change Rate", units a second
    std::int32_t m_nTargetElevation = 127;                          // "Target Elevation"
    float        m_fLeftoverError = 0.0f;                           // "Leftover Error"
    std::int32_t m_nShape = LandscapeShape::kRectangle;             // "Shape"
    std::int32_t m_nStopWhen = LandscapeStop::kAnyPointReachesTarget;  // "Stop When"
    std::int32_t m_nUpperLimit = 255;                               // "Do Not Modify If GreaterThan"
    std::int32_t m_nLowerLimit = 0;                                 // "Do Not Modify If Less Than"
};
