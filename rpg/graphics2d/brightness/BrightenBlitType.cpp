/*
 * Draws through the add-light routines by lending their shared light level this type's intensity
 * for one draw. Each registered pair runs the same wrapper around a different routine, chosen at
 * compile time.
 */
#include "rpg/graphics2d/brightness/BrightenBlitType.h"

#include "rpg/graphics2d/brightness/ScreenLightBlitTypes.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"

#include <algorithm>

namespace {

using SpanFunction = void (*)(const CFrameInterface*, const RECT*, CFrameInterface*, const RECT*, CBlitType*);

// Draws with the add-light routine at this blit type's intensity and opacity.
template <SpanFunction Lit>
void BlitBrightened(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                    const RECT* destRect, CBlitType* blitType)
{
    CAddLight565BlitType* light = GetAddLight565BlitType();
    const std::int32_t    saved = light->GetLightLevel();
    light->SetLightLevel(static_cast<CBrightenBlitType*>(blitType)->GetIntensity());
    // Passing this blit type on, and not the add-light type, makes run-length sprites fade by its
    // own opacity; the light still comes from the shared level set above.
    Lit(source, sourceRect, dest, destRect, blitType);
    light->SetLightLevel(saved);
}

const SBlitTypesAtStartUp madeAtStartUp(GetBrightenBlitType);

}  // namespace

CBrightenBlitType::CBrightenBlitType()
{
    RegisterSpanFunction(16, 0, 16, 0, BlitBrightened<BlitAddLight565>);
    RegisterSpanFunction(16, FrameAlphaRunLength, 16, 0, BlitBrightened<BlitRleAddLight565>);
}

void CBrightenBlitType::SetIntensity(std::int32_t intensity) { m_nIntensity = std::clamp(intensity, 0, 255); }

CBrightenBlitType* GetBrightenBlitType() { return BlitTypeObject<CBrightenBlitType>(); }
