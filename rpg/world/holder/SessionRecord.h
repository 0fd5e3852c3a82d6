#pragma once
// CSessionRecord: the session's record in saved games, reflected as class "CLayerHolder".
//
// It carries the game's unique id and its two time counters as properties and, after them, the
// current map index of the local player ("Current Active Layer") and every entry of the map
// list ("Layer=" and the map's save data, or an empty value for an empty entry); in binary
// form the index, the entry count and, per entry, a presence byte and the map's binary form.
//
// Reading makes the maps over the session's back buffer. An entry naming any class other than
// "CLayerSaveData" ends the program through the "Invalid class type" box; in the refusing read
// mode (ObjectReadingMode.h) it is noted and its block skipped instead. In binary form the
// entry count is checked against the bytes left and a map that fails to read is discarded and
// fails the read, so that nothing after it is read out of step.
//
// Contract: the record does not own its maps; the session deletes them. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>
#include <vector>

class CFrameInterface;
class CLayer;

class CSessionRecord : public CObject {
    DECLARE_CLASS_INFO(CSessionRecord)

public:
    CSessionRecord() = default;
    ~CSessionRecord() override;

    void WriteCustomProperties(CFileStream& stream) const override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;

    // The frame that maps read from the record draw into (the session's back buffer).
    void SetMapTarget(CFrameInterface* frame) { m_pMapTarget = frame; }

    std::vector<CLayer*> m_Maps;                      // borrowed: entries may be null
    std::uint32_t        m_nUniqueID = 0;             // "UniqueID"
    double               m_PlayingTimeUpToLastSave = 0.0;  // "Total Playing Time Up To Last Save"
    double               m_SimulationTime = 0.0;      // "Simulation Running Time"
    std::int32_t         m_nCurrentMap = -1;          // "Current Active Layer"

private:
    CFrameInterface* m_pMapTarget = nullptr;  // borrowed
};
