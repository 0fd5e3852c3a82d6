#pragma once
// CFloatingText, CAIFloatingText, CAIFloatingTextOptions
//
// A part's stack of short lines floating over it (damage, healing, script lines). The newest
// line is at index 0, drawn at the bottom; a new line on a non-empty stack shifts the whole stack
// down by one point size and the stack scrolls back up before the new line shows. Each line holds
// its opacity for a while, then fades out and goes; lines beyond "Max Lines Before Force Fade"
// lose their hold time and fade ever faster.
//
// AddLine is the one entry point. In a network game it sends the line to every player index (the
// host's own, 0, included) as "CAIFloatingText::Client_AddLineFromServer"; each machine keeps
// its stack in the part's CAIFloatingTextClient (AIFloatingTextClient.h). In a single-player game
// the part carries the stack itself, cloned from the general object "AIFloatingTextOptions".
//
// Bad input: a stack holds at most kMaxLines lines (the oldest go first); the handler drops short
// bodies and unknown package ids. "Opacity Fade Out Rate" reads 0..99999 so that its default of
// 10 reads back as written. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CMessageBlock;

class CFloatingText : public CObject {
    DECLARE_CLASS_INFO(CFloatingText)

public:
    ~CFloatingText() override { DestroyOwnFields(); }

    CStr  m_Text;                       // "Text"
    float m_fSecondsLeftBeforeFade = 1.0f;  // "Seconds Left Before Fade"
    float m_fOpacity = 1.0f;            // "Current Opacity"
};

class CAIFloatingText : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIFloatingText)

public:
    static constexpr std::uint32_t kMaxLines = 32;
    static constexpr float         kClientTimeStep = 1.0f / 30.0f;

    ~CAIFloatingText() override { DestroyOwnFields(); }

    // Adds a line over the part (see the header comment). A null part adds nothing.
    static void AddLine(CLayerPart* part, const CStr& text);
    // The handler of "CAIFloatingText::Client_AddLineFromServer".
    static void HandleAddLineFromServer(CMessageBlock& block);

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawOnMap(CLayerPart* part, CFrameInterface* frame) override;
    bool RemoveWhenOwnerDies() const override { return false; }

    // Puts a new line at the bottom of the stack.
    void InsertLine(const CStr& text);
    std::uint32_t        GetLineCount() const { return m_nLines; }
    const CFloatingText* GetLine(std::uint32_t index) const { return index < m_nLines ? m_ppLines[index] : nullptr; }

    std::uint32_t m_nFont = 0;                 // "Font"
    float         m_fVerticalAdjustment = 10;  // "Vertical Position Adjustment"
    float         m_fRectTopOffset = 0;        // "Rect Top Offset From Polygon Center"
    float         m_fScrollRate = 64;          // "Vertical Scroll Rate"
    float         m_fInitialHold = 1;          // "Initial Seconds To Line Fade"
    float         m_fInitialOpacity = 1;       // "Initial Opacity"
    float         m_fFadeOutRate = 10;         // "Opacity Fade Out Rate"
    std::int32_t  m_nMaxLinesBeforeForceFade = 2;  // "Max Lines Before Force Fade"
    std::uint8_t  m_bCalculateVerticalOffset = 1;  // "Debug/Calculate Vertical Offset"
    float         m_fBottomLineOffset = 0;     // "Debug/Bottom Text Line Vertical Offset"
    std::int32_t  m_nPlayerIndex = -1;         // "Debug/Player Index"

private:
    void RemoveLineAt(std::uint32_t index);

    CFloatingText** m_ppLines = nullptr;  // "Floating Texts", owned, newest first
    std::uint32_t   m_nLines = 0;
    std::uint32_t   m_nCapacity = 0;
};

// A holder whose one property owns a CAIFloatingText.
class CAIFloatingTextOptions : public CObject {
    DECLARE_CLASS_INFO(CAIFloatingTextOptions)

public:
    ~CAIFloatingTextOptions() override { DestroyOwnFields(); }

    CAIFloatingText* m_pOptions = nullptr;  // "Floating Text Options", owned
};

// A clone of the general object "AIFloatingTextOptions" (its index looked up once), at its
// defaults when the object is missing or is no stack; never null. The caller owns it.
CAIFloatingText* CloneFloatingTextOptions();
