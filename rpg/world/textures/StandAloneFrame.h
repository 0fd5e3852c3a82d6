#pragma once
// CStandAloneFrame: an image that carries its own load options.
//
// The options live in the image's property file: option bits (run-length encoding, cropping of
// colour 0, dithering, loss-less saving, run-length without fills, a centred hot spot, loading
// black-biased), a lossy-compression quality and the named blit type it is drawn with. Loading a
// TGA turns the bits into the steps of its load chain. "Load Black Biased" and "Blit Type" keep
// each other in step: the bit is set exactly when the blit type is "Blend Black Bias".
//
// Main thread only (the run-length setting changed around a load is program-wide).

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/Frame.h"

#include <cstdint>

class CBlitType;

namespace StandAloneFrameOptions {
constexpr std::uint32_t kLossLess = 1;
constexpr std::uint32_t kRunLengthEncode = 2;
constexpr std::uint32_t kCropColor0 = 4;
constexpr std::uint32_t kDoDither = 8;
constexpr std::uint32_t kRunLengthAllCopy = 16;
constexpr std::uint32_t kCenterHotSpot = 32;
constexpr std::uint32_t kLoadBlackBiased = 64;
}  // namespace StandAloneFrameOptions

class CStandAloneFrame : public CFrame {
    DECLARE_CLASS_INFO(CStandAloneFrame)

public:
    ~CStandAloneFrame() override { DestroyOwnFields(); }

    // The blit type object at the frame's "Blit Type" index.
    CBlitType* GetBlitType() const;
    // Sets the bit and, when it changes, the blit type ("Blend Black Bias" on, "Transparent
    // Mask" off).
    void       SetLoadBlackBiased(bool on);
    // Sets the blit type and, when it changes, the black-bias bit.
    void       SetBlitType(std::uint32_t index);
    bool       IsBlackBias() const { return (m_nOptions & StandAloneFrameOptions::kLoadBlackBiased) != 0; }
    std::uint32_t GetOptions() const { return m_nOptions; }

    // Black-biased files draw with "Blend Black Bias" whatever blit type they name.
    void OnLoaded(CLoadContext* context) override;
    void ResetToDefaults() override;
    // Decodes the TGA through the chain (the standard one when null) as the option bits adjust it.
    bool LoadTga(const char* path, const CFrameFilter* chain, const CPalette* palette, UINT openFlags) override;
    // The chain a load starts from, adjusted by the option bits (the caller owns it).
    CFrameFilter* MakeLoadChain(const CFrameFilter* chain) const;

private:
    // The setter of the plain option bits: changes only its bit.
    template <std::uint32_t Bit>
    void SetOption(bool on)
    {
        m_nOptions = on ? m_nOptions | Bit : m_nOptions & ~Bit;
    }

    std::uint32_t m_nOptions = StandAloneFrameOptions::kRunLengthEncode | StandAloneFrameOptions::kCropColor0 |
                               StandAloneFrameOptions::kDoDither;
    std::int32_t  m_nQuality = 65;  // "Quality"
    std::uint32_t m_nBlitType = 0;  // "Blit Type"
    // "Load Black Biased" was last set on: a file that sets it and then names another blit type
    // (whose setter clears the bit) still loads black-biased.
    bool          m_bBlackBiasAsked = false;
};
