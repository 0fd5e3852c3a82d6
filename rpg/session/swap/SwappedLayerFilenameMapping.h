#pragma once
// CSwappedLayerFilenameMapping
//
// What level swapping knows of one map: its key (the map's name with the extension ".kiv"),
// the temporary file with its latest state, the one with its state at the last mission
// snapshot, and whether it has expired (thrown away for good), this mission or before. A mapping
// owns its files: destroying it deletes both.
//
// Contract: keys compare without regard to case. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CSwappedLayerFilenameMapping : public CObject {
    DECLARE_CLASS_INFO(CSwappedLayerFilenameMapping)

public:
    ~CSwappedLayerFilenameMapping() override { DestroyOwnFields(); }

    bool        HasCurrentFile() const { return m_pszCurrentTempFile != nullptr; }
    bool        HasMissionFile() const { return m_pszMissionTempFile != nullptr; }
    bool        HasExpired() const { return m_bHasExpired != 0; }
    // Neither expired nor holding a file: nothing a load or a save can use.
    bool        IsInvalid() const { return !HasExpired() && !HasCurrentFile() && !HasMissionFile(); }
    const char* GetKey() const { return m_pszPartialLayerName ? m_pszPartialLayerName : ""; }

    char*        m_pszPartialLayerName = nullptr;  // "Partial Layer Name"
    char*        m_pszCurrentTempFile = nullptr;   // "Current Temp File"
    char*        m_pszMissionTempFile = nullptr;   // "Mission Temp File"
    std::uint8_t m_bHasExpired = 0;                // "Has Expired"
    std::uint8_t m_bExpiredThisMission = 0;        // "Expired This Mission"
};
