#include "racing/vlhud/PopupOpening.h"

#include <algorithm>

namespace {

// The top's slide per tick, so that it reaches its place as the counter reaches its end.
constexpr float kTopStep = (vlPopupOpening::kTopRestart - vlPopupOpening::kTopOpen) * vlPopupOpening::kCounterStep /
                           float(vlPopupOpening::kCounterOpen - vlPopupOpening::kCounterRestart);

} // namespace

void vlPopupOpening::Tick()
{
    counter = std::min(counter + kCounterStep, kCounterOpen);
    top = std::max(top - kTopStep, kTopOpen);
    height = std::min(float(counter) * kHeightPerCount, kHeightMost);
}

void vlPopupOpening::Restart(bool withHeight)
{
    counter = kCounterRestart;
    top = kTopRestart;
    if (withHeight)
        height = kHeightRestart;
}

float vlPopupOpening::Unrolled() const
{
    return std::clamp(height / (float(kCounterOpen) * kHeightPerCount), 0.0f, 1.0f);
}

vlPopupOpening& vlPopupOpeningNow()
{
    static vlPopupOpening opening;
    return opening;
}
