#pragma once
// CRules, CCustomRules, CCustomRulesList
//
// The game's fixed start-up settings, read once at start-up from "Rules.txt": the map and spawn
// point a new game begins on, the size of the box around the middle of the screen within which a
// followed point moves without moving the view, the song played at start-up, the font of the
// game's windows, and one object of game-specific rules (a subclass of CCustomRules).

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CCustomRules : public CObject {
    DECLARE_CLASS_INFO(CCustomRules)

public:
    ~CCustomRules() override { DestroyOwnFields(); }
};

class CCustomRulesList : public CObject {
    DECLARE_CLASS_INFO(CCustomRulesList)

public:
    ~CCustomRulesList() override;

    std::uint32_t GetCount() const { return m_nCount; }
    CCustomRules* GetAt(std::uint32_t index) const { return m_ppRules[index]; }  // unchecked

private:
    CCustomRules** m_ppRules = nullptr;  // "Custom Rules List", owned
    std::uint32_t  m_nCount = 0;
    std::uint32_t  m_nCapacity = 0;
};

class CRules : public CObject {
    DECLARE_CLASS_INFO(CRules)

public:
    ~CRules() override;

    const CStr&   GetFirstMapName() const { return m_firstMapName; }
    const CStr&   GetFirstMapSpawnPoint() const { return m_firstMapSpawnPoint; }
    float         GetCameraBoundWidth() const { return m_fCameraBoundWidth; }
    float         GetCameraBoundHeight() const { return m_fCameraBoundHeight; }
    std::uint32_t GetStartupSong() const { return m_nStartupSong; }  // index in the music list
    std::uint32_t GetWindowFont() const { return m_nWindowFont; }    // index in the font list
    CCustomRules* GetCustomRules() const { return m_pCustomRules; }

private:
    CStr             m_firstMapName;             // "First Map Name"
    CStr             m_firstMapSpawnPoint;       // "First Map Spawn Point"
    float            m_fCameraBoundWidth = 142.0f;   // "Camera Bound Width"
    float            m_fCameraBoundHeight = 106.0f;  // "Camera Bound Height"
    std::uint32_t    m_nStartupSong = 0;         // "Startup Song"
    std::uint32_t    m_nWindowFont = 0;          // "Window Font"
    CCustomRulesList m_customRulesList;          // no property; nothing fills it
    CCustomRules*    m_pCustomRules = nullptr;   // "Custom Rules", owned
};

// Reads "Rules.txt" (the name stands as the file being read); null when it cannot be read.
CRules* LoadRules();
