#pragma once
// CDrawDialogBaloonAI, ShowDialogBalloon
//
// A speech balloon: white-framed black box with a text above a map position, for a number of
// seconds. ShowDialogBalloon puts a client-side marker entity on the map carrying the AI; every
// machine makes its own. The AI counts its time down and flags its entity for deletion when it
// has run out. The text is wrapped on the first draw at 200 pixels, and 20 pixels wider each
// time while it takes more than four lines, up to 620 pixels; the text's bottom edge sits on the
// entity's position, centred on it.
//
// Bad input: a NaN time counts as 0 (the balloon goes at its first update).
//
// Contract: main thread only; the entity owns the AI.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CFont;
class CLayer;

class CDrawDialogBaloonAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CDrawDialogBaloonAI)

public:
    static constexpr std::int32_t kFirstWrapWidth = 200;
    static constexpr std::int32_t kWrapStep = 20;
    static constexpr std::int32_t kLastWrapWidth = 600;  // the last width that may still grow
    static constexpr std::int32_t kMaxLines = 4;
    static constexpr std::int32_t kLineGap = 2;

    ~CDrawDialogBaloonAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void DrawOnMap(CLayerPart* part, CFrameInterface* frame) override;

    // Wraps the text in the font as the balloon shows it (see above); kept after the first call.
    void WrapInFont(CFont& font);

    CStr          m_Text;              // "Text", with the player name filled in
    float         m_fSecondsLeft = 0;  // "Seconds Left"
    std::uint32_t m_nFont = 0;         // "Font", font list index

    const CStr&  GetWrappedText() const { return m_Wrapped; }
    std::int32_t GetWrappedWidth() const { return m_nWidth; }
    std::int32_t GetWrappedHeight() const { return m_nHeight; }

private:
    CStr         m_Wrapped;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
};

// Adds a balloon entity for `seconds` at the position (null: 0, 0), 3 pixels higher, to the map.
void ShowDialogBalloon(CLayer* map, const float* position, const CStr& text, float seconds);
