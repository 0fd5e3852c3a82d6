#pragma once
// CWaterWaveFormData, CWaterWarpEffect: moving cosine waves that ripple a 128 x 128 texture.
//
// A wave form holds an amplitude (pixels), a number of whole periods across the texture and a
// speed (pixels per second), and keeps them precomputed as a 128-entry table of shifts, rebuilt
// by its setters. The effect holds two waves that move rows sideways (H1, H2) and two that move
// columns up and down (V1, V2); its passes write every pixel of a 128 x 128 destination from a
// 128 x 128 source of the same depth, all coordinates wrapping.
//
// Frames that are not uncompressed 128 x 128 images of the pass's depth (16 bits; 8 or 16 for
// horizontal-then-vertical) are left untouched. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CFrame;

class CWaterWaveFormData : public CObject {
    DECLARE_CLASS_INFO(CWaterWaveFormData)

public:
    static constexpr std::uint32_t kTableSize = 128;

    CWaterWaveFormData();
    ~CWaterWaveFormData() override { DestroyOwnFields(); }

    // Each stores the value and rebuilds the table.
    void SetNumWaves(std::uint32_t waves);
    void SetAmplitude(float amplitude);
    void SetPixelsPerSecond(float speed);
    void Set(std::uint32_t waves, float amplitude, float speed);

    std::int32_t GetOffset(std::uint32_t index) const { return m_Table[index & (kTableSize - 1)]; }
    // The wave's position at the game time: speed x time rounded, modulo 128.
    std::uint32_t GetPhase(double seconds) const;

private:
    void BuildTable();

    float         m_fAmplitude = 2.0f;      // "Amplitude"
    float         m_fPixelsPerSecond = 15.0f;  // "Pixels Per Second"
    std::uint32_t m_nNumWaves = 4;          // "Num Waves"
    std::int32_t  m_Table[kTableSize] = {};
};

class CWaterWarpEffect : public CObject {
    DECLARE_CLASS_INFO(CWaterWarpEffect)

public:
    CWaterWarpEffect();
    ~CWaterWarpEffect() override { DestroyOwnFields(); }

    void WarpHorizontal(CFrame* destination, const CFrame* source, double seconds) const;
    void WarpVertical(CFrame* destination, const CFrame* source, double seconds) const;
    void WarpHorizontalThenVertical(CFrame* destination, const CFrame* source, double seconds) const;
    void WarpVerticalThenHorizontal(CFrame* destination, const CFrame* source, double seconds) const;

    CWaterWaveFormData& GetWave(std::uint32_t i) { return *(&m_V1 + i); }  // V1, V2, H1, H2

private:
    struct SShifts;
    SShifts Shifts(double seconds) const;

    CWaterWaveFormData m_V1;  // "V1 Wave"
    CWaterWaveFormData m_V2;  // "V2 Wave"
    CWaterWaveFormData m_H1;  // "H1 Wave"
    CWaterWaveFormData m_H2;  // "H2 Wave"
    std::uint8_t       m_bShowGrid = 0;  // "Show Grid": kept with the effect, drives nothing
};
