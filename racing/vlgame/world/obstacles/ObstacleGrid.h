#pragma once
// aiObstacleGrid: the city's obstacles sorted into ground cells so the AI looks only at those
// near it. Each cell heads an intrusive list of obstacles (aiObstacle); Update moves an obstacle
// to the cell of its position (clamped to the grid). The query gives the lists of the 3 x 3
// cells around a cell, moved one cell ahead along each ground axis in which the heading's
// component exceeds 0.5 in size and clamped to the grid.
//
// Build allocates the cells once; nothing allocates afterwards. The grid does not own its
// obstacles: an obstacle that is destroyed leaves its cell, and the grid's destructor and Build
// release those still linked. Main thread only.

#include "racing/vlgame/world/obstacles/Obstacle.h"

#include <vector>

class aiObstacleGrid {
public:
    static constexpr float kCellSize = 50.0f;
    static constexpr int   kMaxCells = 0xFFFF;   // cell numbers are 16-bit, 0xFFFF none

    aiObstacleGrid() = default;
    aiObstacleGrid(const aiObstacleGrid&) = delete;
    aiObstacleGrid& operator=(const aiObstacleGrid&) = delete;
    ~aiObstacleGrid();

    // The ground box from minimum to maximum; an empty or too large box gives one cell.
    void Build(const Vector3& minimum, const Vector3& maximum);
    void Update(aiObstacle& obstacle);
    void Remove(aiObstacle& obstacle);

    int CellOf(const Vector3& position) const;
    // out[0..8]: the list heads of the nine cells (none beyond the cells found).
    void Query(int cell, const Vector3& heading, const aiObstacle* out[9]) const;

    int CellCount() const { return static_cast<int>(m_heads.size()); }

private:
    void Clear();

    Vector3                  m_min{0.0f, 0.0f, 0.0f};
    int                      m_columns = 1, m_rows = 1;
    std::vector<aiObstacle*> m_heads = std::vector<aiObstacle*>(1, nullptr);
};
