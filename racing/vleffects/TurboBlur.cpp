/*
 * Keeps the blur inputs in static state shared by all callers; setters drop a viewport out of
 * range, and getters answer false or 0 for it.
 */
#include "racing/vleffects/TurboBlur.h"

namespace {

std::uint32_t g_mask = 0;
float         g_amount[vlTurboBlur::kViewports] = {};

bool Valid(int viewport) { return viewport >= 0 && viewport < vlTurboBlur::kViewports; }

} // namespace

void vlTurboBlur::SetViewport(int viewport, bool on)
{
    if (!Valid(viewport))
        return;
    // Viewport 2 has the value 4: switching it off turns a mask of 5 into 1.
    const std::uint32_t bit = 1u << viewport;
    g_mask = on ? (g_mask | bit) : (g_mask & ~bit);
}

bool vlTurboBlur::IsViewportSet(int viewport) { return Valid(viewport) && (g_mask & (1u << viewport)) != 0; }

std::uint32_t vlTurboBlur::ViewportMask() { return g_mask; }

void vlTurboBlur::SetAmount(int viewport, float amount)
{
    if (Valid(viewport))
        g_amount[viewport] = amount;
}

float vlTurboBlur::GetAmount(int viewport) { return Valid(viewport) ? g_amount[viewport] : 0.0f; }

void vlTurboBlur::Reset()
{
    g_mask = 0;
    for (float& amount : g_amount)
        amount = 0.0f;
}
