/*
 * Keeps obstacles in doubly linked lists, one per ground cell, whose links live in the obstacles
 * themselves. Build lays out the cells, Update puts an obstacle at the head of the list for its
 * position, and Query hands out list heads that are followed with NextInCell. An obstacle's m_grid
 * and gridCell must match the list it hangs in, since Remove relies on both to unlink it.
 */
#include "racing/vlgame/world/obstacles/ObstacleGrid.h"

#include <algorithm>
#include <cmath>

aiObstacleGrid::~aiObstacleGrid() { Clear(); }

void aiObstacleGrid::Clear()
{
    for (aiObstacle*& head : m_heads)
        while (head != nullptr)
            Remove(*head);
}

void aiObstacleGrid::Build(const Vector3& minimum, const Vector3& maximum)
{
    // Linked obstacles carry cell numbers of the old layout, so they are released before the sizes
    // change.
    Clear();
    m_min = minimum;
    const float width = maximum.x - minimum.x, depth = maximum.z - minimum.z;
    // The limit of 4096 is applied before the cast, so a huge width cannot overflow int; 510 m
    // gives 11 columns.
    m_columns = std::isfinite(width) && width > 0.0f ? static_cast<int>(std::min(std::ceil(width / kCellSize), 4096.0f)) : 1;
    m_rows = std::isfinite(depth) && depth > 0.0f ? static_cast<int>(std::min(std::ceil(depth / kCellSize), 4096.0f)) : 1;
    if (static_cast<long long>(m_columns) * m_rows > kMaxCells)
        m_columns = m_rows = 1;
    m_heads.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), nullptr);
}

int aiObstacleGrid::CellOf(const Vector3& p) const
{
    const float column = std::floor((p.x - m_min.x) / kCellSize);
    const float row = std::floor((p.z - m_min.z) / kCellSize);
    const int   c = std::isfinite(column) ? static_cast<int>(std::clamp(column, 0.0f, static_cast<float>(m_columns - 1))) : 0;
    const int   r = std::isfinite(row) ? static_cast<int>(std::clamp(row, 0.0f, static_cast<float>(m_rows - 1))) : 0;
    return r * m_columns + c;
}

void aiObstacleGrid::Remove(aiObstacle& obstacle)
{
    if (obstacle.m_grid != this)
        return;
    if (obstacle.m_previousInCell != nullptr)
        obstacle.m_previousInCell->m_nextInCell = obstacle.m_nextInCell;
    else if (obstacle.gridCell < m_heads.size())
        m_heads[obstacle.gridCell] = obstacle.m_nextInCell;
    if (obstacle.m_nextInCell != nullptr)
        obstacle.m_nextInCell->m_previousInCell = obstacle.m_previousInCell;
    obstacle.m_previousInCell = obstacle.m_nextInCell = nullptr;
    obstacle.m_grid = nullptr;
    obstacle.gridCell = aiObstacle::kNoCell;
}

void aiObstacleGrid::Update(aiObstacle& obstacle)
{
    const int cell = CellOf(obstacle.GetMatrix().d);
    if (obstacle.m_grid == this && obstacle.gridCell == cell)
        return;
    // LeaveGrid rather than Remove, because the obstacle may hang in another grid. It also leaves
    // m_previousInCell null, as a new head needs.
    obstacle.LeaveGrid();
    aiObstacle*& head = m_heads[static_cast<std::size_t>(cell)];
    obstacle.m_nextInCell = head;
    if (head != nullptr)
        head->m_previousInCell = &obstacle;
    head = &obstacle;
    obstacle.m_grid = this;
    obstacle.gridCell = static_cast<std::uint16_t>(cell);
}

void aiObstacleGrid::Query(int cell, const Vector3& heading, const aiObstacle* out[9]) const
{
    std::fill(out, out + 9, nullptr);
    if (cell < 0 || cell >= CellCount())
        return;
    // The shifted column may lie off the grid; the loop bounds cut it back. From cell 0 of a 10 x
    // 10 grid, heading x 0.9 gives column 1 and the cells 0, 1, 2, 10, 11 and 12.
    const int column = cell % m_columns + (heading.x > 0.5f ? 1 : heading.x < -0.5f ? -1 : 0);
    const int row = cell / m_columns + (heading.z > 0.5f ? 1 : heading.z < -0.5f ? -1 : 0);
    int       found = 0;
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, m_rows - 1); ++r)
        for (int c = std::max(column - 1, 0); c <= std::min(column + 1, m_columns - 1); ++c)
            out[found++] = m_heads[static_cast<std::size_t>(r * m_columns + c)];
}
