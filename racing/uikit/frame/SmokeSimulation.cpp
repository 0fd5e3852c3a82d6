// The smoke's fluid step on its staggered grid. Each per-cell pass reads only fields that the
// same pass does not write in other cells, so the order of the cells within a pass is free.

#include "racing/uikit/frame/Smoke.h"

#include <algorithm>
#include <cmath>

#include "racing/vlgame/game/Clock.h"

namespace {
constexpr int kLastColumn = vlUiSmoke::kColumns - 1;
constexpr int kLastRow = vlUiSmoke::kRows - 1;
}  // namespace

float vlUiSmoke::StepTime()
{
    // The tune limits keep the step stable up to kLongestStep; a step that is not positive
    // moves nothing.
    const float dt = datClock::GetFrameTime();
    return dt > 0.0f ? std::min(dt, kLongestStep) : 0.0f;
}

void vlUiSmoke::InitGrid()
{
    for (Cell* buffer : {m_buffers[0], m_buffers[1]})
        std::fill(buffer, buffer + kCells, Cell{});
    ResetPictureCoordinates();
}

// Gives each cell its own place in the picture, from 0 in the first column and row to 1 in the
// last. Both buffers need it: AdvectCell writes s and t to interior cells alone, so the edge cells
// keep these values through every swap.
void vlUiSmoke::ResetPictureCoordinates()
{
    for (Cell* buffer : {m_buffers[0], m_buffers[1]})
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i) {
                Cell& cell = At(buffer, i, j);
                cell.s = static_cast<float>(i) / static_cast<float>(kLastColumn);
                cell.t = static_cast<float>(j) / static_cast<float>(kLastRow);
            }
}

// Turns a span given as fractions of the grid into interior cell indices. With centre 0.5, size
// 0.2 and count 32, lo is 12.8 and hi 19.2, so cells 12 to 19 are covered. A span wholly in an
// edge cell or off the grid leaves first above last and returns false.
bool vlUiSmoke::Covered(float centre, float size, int count, int& first, int& last)
{
    // Held to one cell past each end before the conversion, so any finite value converts.
    const float lo = (centre - size / 2.0f) * static_cast<float>(count);
    const float hi = (centre + size / 2.0f) * static_cast<float>(count);
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return false;
    first = std::max(static_cast<int>(std::clamp(lo, -1.0f, static_cast<float>(count))), 1);
    last = std::min(static_cast<int>(std::clamp(hi, -1.0f, static_cast<float>(count))), count - 2);
    return first <= last;
}

// Sets values rather than adding them, so where sources overlap, the later one in m_sources wins
// for the fields it enables.
void vlUiSmoke::ApplySource(const Source& source)
{
    int i0, i1, j0, j1;
    if (!Covered(source.PosX, source.Widht, kColumns, i0, i1) || !Covered(source.PosY, source.Height, kRows, j0, j1))
        return;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            Cell& cell = At(m_current, i, j);
            if (source.EnableTemperature)
                cell.T = source.Temperature;
            if (source.EnableVelocityX)
                cell.u = source.Velocity[0];
            if (source.EnableVelocityY)
                cell.v = source.Velocity[1];
        }
}

// A cell's u sits on its right face and its v on its upper face, so the right and top walls are
// the outer faces of the last interior cells; that is why kLastColumn - 1 and kLastRow - 1 lose a
// velocity too. The second loop gives the corners the side temperatures.
void vlUiSmoke::SetEdges()
{
    for (int i = 0; i < kColumns; ++i) {
        At(m_current, i, kLastRow - 1).v = 0.0f;
        Cell& top = At(m_current, i, kLastRow);
        top.T = TemperatureTop;
        top.u = top.v = 0.0f;
        Cell& bottom = At(m_current, i, 0);
        bottom.T = TemperatureBottom;
        bottom.u = bottom.v = 0.0f;
    }
    for (int j = 0; j < kRows; ++j) {
        At(m_current, kLastColumn - 1, j).u = 0.0f;
        Cell& right = At(m_current, kLastColumn, j);
        right.T = TemperatureRight;
        right.u = right.v = 0.0f;
        Cell& left = At(m_current, 0, j);
        left.T = TemperatureLeft;
        left.u = left.v = 0.0f;
    }
}

void vlUiSmoke::AdvectCell(int i, int j)
{
    const Cell& c = At(m_previous, i, j);
    const Cell& L = At(m_previous, i - 1, j);
    const Cell& R = At(m_previous, i + 1, j);
    const Cell& D = At(m_previous, i, j - 1);
    const Cell& U = At(m_previous, i, j + 1);
    const Cell& UL = At(m_previous, i - 1, j + 1);
    const Cell& DR = At(m_previous, i + 1, j - 1);
    const float k = kInverseCellSize, dt = StepTime();
    Cell&       out = At(m_current, i, j);

    // Each face carries the mean of its two cells times the velocity on it. What leaves one cell
    // enters the next, so transport between interior cells keeps the total.
    out.T = c.T + dt * (k / 2.0f * ((L.T + c.T) * L.u - (R.T + c.T) * c.u + (D.T + c.T) * D.v - (U.T + c.T) * c.v) +
                        ThermalDiffusion * k * k * (U.T + D.T + R.T + L.T - 4.0f * c.T));
    out.s = c.s + dt * k / 2.0f * ((L.s + c.s) * L.u - (R.s + c.s) * c.u + (D.s + c.s) * D.v - (U.s + c.s) * c.v);
    out.t = c.t + dt * k / 2.0f * ((L.t + c.t) * L.u - (R.t + c.t) * c.u + (D.t + c.t) * D.v - (U.t + c.t) * c.v);

    const float nu = Viscosity * k * k * 0.01f;
    // u and v live on different faces, so their cross terms are taken at cell corners: DR
    // completes the lower right one, UL the upper left one, and both equations share the upper
    // right one.
    float u = c.u + dt * (nu * (R.u + L.u + U.u + D.u - 4.0f * c.u) +
                          k / 4.0f * ((DR.v + D.v) * (D.u + c.u) + (c.u + L.u) * (c.u + L.u) - (R.u + c.u) * (R.u + c.u) -
                                      (R.v + c.v) * (U.u + c.u)));
    float v = c.v + dt * (ThermalBuoyancy * ((U.T + c.T) / 2.0f - TemperatureAmbient) +
                          nu * (R.v + L.v + U.v + D.v - 4.0f * c.v) +
                          k / 4.0f * ((L.v + c.v) * (UL.u + L.u) + (c.v + D.v) * (c.v + D.v) - (U.v + c.v) * (U.v + c.v) -
                                      (R.v + c.v) * (U.u + c.u)));
    const float limit = kCellSize * MaxVelocity;
    const float length = std::sqrt(u * u + v * v);
    // Shortens the vector without turning it: under a limit of 2.5, (3, 4) becomes (1.5, 2).
    if (length > limit) {
        u = u / length * limit;
        v = v / length * limit;
    }
    out.u = u;
    out.v = v;
}

void vlUiSmoke::ComputeDivergence(int i, int j)
{
    Cell& c = At(m_current, i, j);
    c.div = kInverseCellSize * ((c.v - At(m_current, i, j - 1).v) + (c.u - At(m_current, i - 1, j).u));
    c.pPrev = 0.0f;
}

// Over-relaxed Jacobi step. With w = 0.5, a neighbour result of 4 and an old value of 2, it gives
// 1.5 * 4 - 0.5 * 2 = 5, past the 4 that w = 0 would give.
void vlUiSmoke::RelaxPressure(int i, int j)
{
    Cell&       c = At(m_current, i, j);
    const float w = Relaxation, h = kCellSize;
    c.p = (1.0f + w) / 4.0f *
              (At(m_current, i, j - 1).pPrev + At(m_current, i, j + 1).pPrev + At(m_current, i + 1, j).pPrev +
               At(m_current, i - 1, j).pPrev - h * h * c.div) -
          w * c.pPrev;
}

// These forward differences pair with the backward ones in ComputeDivergence to form the
// five-point sum that RelaxPressure solves, so the three have to change together.
void vlUiSmoke::ProjectCell(int i, int j)
{
    Cell& c = At(m_current, i, j);
    c.u -= kInverseCellSize * (At(m_current, i + 1, j).p - c.p);
    c.v -= kInverseCellSize * (At(m_current, i, j + 1).p - c.p);
}

void vlUiSmoke::SimulationStep()
{
    for (const Source& source : m_sources)
        ApplySource(source);
    // Comes after the sources, which may have set a velocity on a wall face.
    SetEdges();
    std::swap(m_current, m_previous);
    auto interior = [](auto pass) {
        for (int j = 1; j < kLastRow; ++j)
            for (int i = 1; i < kLastColumn; ++i)
                pass(i, j);
    };
    interior([this](int i, int j) { AdvectCell(i, j); });
    interior([this](int i, int j) { ComputeDivergence(i, j); });
    for (int sweep = 0; sweep < NumSamples; ++sweep) {
        interior([this](int i, int j) { RelaxPressure(i, j); });
        // Equal pressure on both sides of a wall keeps ProjectCell from adding flow through it.
        // Corners are skipped because no pass reads their pressure.
        for (int j = 1; j < kLastRow; ++j) {
            At(m_current, 0, j).p = At(m_current, 1, j).p;
            At(m_current, kLastColumn, j).p = At(m_current, kLastColumn - 1, j).p;
        }
        for (int i = 1; i < kLastColumn; ++i) {
            At(m_current, i, 0).p = At(m_current, i, 1).p;
            At(m_current, i, kLastRow).p = At(m_current, i, kLastRow - 1).p;
        }
        // Waits for the whole sweep, so that RelaxPressure reads only the previous sweep's values.
        for (Cell* cell = m_current; cell != m_current + kCells; ++cell)
            cell->pPrev = cell->p;
    }
    interior([this](int i, int j) { ProjectCell(i, j); });
}
