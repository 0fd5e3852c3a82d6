/*
 * Turns an image's stored option bits into the way its TGA file is loaded and drawn. The property
 * setters keep the black-bias bit and the blit type in step, and OnLoaded settles the case where a
 * property file's lines for the two disagree. LoadTga has MakeLoadChain adjust a private copy of
 * the load chain and runs the base class's load with it.
 */
#include "rpg/world/textures/StandAloneFrame.h"

#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/graphics2d/properties/BlitTypeProperty.h"
#include "rpg/graphics2d/runlength/RunLengthEncode.h"

#include <memory>

using namespace StandAloneFrameOptions;

namespace {

constexpr std::uint32_t kNoFillRuns = 64;  // the run-length setting of "RLE All Copy"

std::uint32_t BlitTypeIndex(const char* name) { return GetBlitTypeList()->FindIndexByName(name, kNoIndex); }

}  // namespace

IMPLEMENT_CLASS_INFO(CStandAloneFrame, CFrame, 7.0f)

void CStandAloneFrame::RegisterProperties(CClassInfo& info)
{
    using C = CStandAloneFrame;
    // The flag properties share this one 4-byte field, each with its own mask; the defaults set 2,
    // 4 and 8, which makes 14.
    const std::uint32_t options = MemberOffset(&C::m_nOptions);
    auto bit = [&](const char* name, std::uint32_t mask, bool on, CBitFlagProperty::Setter setter) {
        info.AddProperty(new CBitFlagProperty(name, options, 4, 1, mask, on, setter));
    };
    bit("Run Length Encode", kRunLengthEncode, true, &SetterOf<&C::SetOption<kRunLengthEncode>>);
    bit("RLE All Copy", kRunLengthAllCopy, false, &SetterOf<&C::SetOption<kRunLengthAllCopy>>);
    bit("Crop Color 0", kCropColor0, true, &SetterOf<&C::SetOption<kCropColor0>>);
    bit("Do Dither", kDoDither, true, &SetterOf<&C::SetOption<kDoDither>>);
    bit("Loss Less", kLossLess, false, &SetterOf<&C::SetOption<kLossLess>>);
    info.AddProperty(new CIntProperty("Quality", MemberOffset(&C::m_nQuality), 4, 1, 65, nullptr, 0, 100));
    bit("Center Hot Spot", kCenterHotSpot, false, &SetterOf<&C::SetOption<kCenterHotSpot>>);
    bit("Load Black Biased", kLoadBlackBiased, false, &SetterOf<&C::SetLoadBlackBiased>);
    info.AddProperty(NewBlitTypeProperty("Blit Type", MemberOffset(&C::m_nBlitType), "Normal", &SetterOf<&C::SetBlitType>));
}

CBlitType* CStandAloneFrame::GetBlitType() const { return GetBlitTypeList()->GetBlitType(m_nBlitType); }

void CStandAloneFrame::SetLoadBlackBiased(bool on)
{
    // Noted before the early return, so the request is kept even when the bit is already right.
    // Because of that return, switching the bias off on a frame drawn with "Normal" leaves
    // "Normal" and does not set "Transparent Mask".
    m_bBlackBiasAsked = on;
    if (IsBlackBias() == on) return;
    m_nOptions = on ? m_nOptions | kLoadBlackBiased : m_nOptions & ~kLoadBlackBiased;
    m_nBlitType = BlitTypeIndex(on ? "Blend Black Bias" : "Transparent Mask");
}

void CStandAloneFrame::SetBlitType(std::uint32_t index)
{
    if (index == m_nBlitType) return;
    m_nBlitType = index;
    // m_bBlackBiasAsked is left alone here: after "Load Black Biased" on and then "Normal" the bit
    // is clear, but OnLoaded still sees the request and sets both again.
    const bool blackBias = GetBlitTypeList()->GetBlitType(index) == GetBlendBlackBiasBlitType();
    m_nOptions = blackBias ? m_nOptions | kLoadBlackBiased : m_nOptions & ~kLoadBlackBiased;
}

void CStandAloneFrame::OnLoaded(CLoadContext* context)
{
    CFrame::OnLoaded(context);
    if (!IsBlackBias() && !m_bBlackBiasAsked) return;
    m_nOptions |= kLoadBlackBiased;
    m_nBlitType = BlitTypeIndex("Blend Black Bias");
}

void CStandAloneFrame::ResetToDefaults()
{
    CFrame::ResetToDefaults();
    // The flag is not a registered property, so it is cleared by hand; left on, the next OnLoaded
    // would make an ordinary frame black-biased.
    m_bBlackBiasAsked = false;
}

CFrameFilter* CStandAloneFrame::MakeLoadChain(const CFrameFilter* chain) const
{
    auto local = std::make_unique<CFrameFilter>();
    if (const CFrameFilter* from = chain ? chain : GetStandardFrameFilter()) from->CopyStepsTo(local.get());
    local->RemoveStep(FrameFilterRunLength);
    local->RemoveStep(FrameFilterConvertDepth);  // with or without dithering
    if (m_nOptions & kLoadBlackBiased) {
        local->RemoveStep(FrameFilterUnpremultiply);
        local->AddStep(FrameFilterLuminanceToAlpha);
    }
    local->AddStep((m_nOptions & kDoDither) ? FrameFilterConvertDepthDither : FrameFilterConvertDepth);
    if (m_nOptions & kRunLengthEncode) local->AddStep(FrameFilterRunLength);
    // The bit decides both ways: a centring step in the given chain is dropped when the bit is
    // clear.
    if (m_nOptions & kCenterHotSpot)
        local->AddStep(FrameFilterCenter);
    else
        local->RemoveStep(FrameFilterCenter);
    return local.release();
}

bool CStandAloneFrame::LoadTga(const char* path, const CFrameFilter* chain, const CPalette* palette, UINT openFlags)
{
    const std::unique_ptr<CFrameFilter> local(MakeLoadChain(chain));
    const std::uint32_t savedMode = GetRunLengthMinRepeat();
    // Both bits are needed (2 and 16); without encoding the setting stays as it was. The old value
    // goes back after the load whether it succeeded or not, since other loads use the same
    // setting.
    if ((m_nOptions & kRunLengthEncode) && (m_nOptions & kRunLengthAllCopy)) SetRunLengthMinRepeat(kNoFillRuns);
    const bool loaded = CFrame::LoadTga(path, local.get(), palette, openFlags);
    SetRunLengthMinRepeat(savedMode);
    return loaded;
}
