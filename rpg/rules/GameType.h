#pragma once
// CGameType and the game type list
//
// A named rule set a game can be played under (the quest game among them): a text object file
// "<Name>.KGT" in "Resources/Game Types" that names a concrete subclass on its first line. The
// session picks one and calls its operations at fixed moments: when a game starts, every frame,
// and when a character is killed. The base operations do nothing.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CLayerPart;

class CGameType : public CObject {
    DECLARE_CLASS_INFO(CGameType)

public:
    ~CGameType() override { DestroyOwnFields(); }

    virtual void OnGameStarted();
    virtual void Update(float elapsedSeconds);
    virtual void OnCharacterKilled(CLayerPart* victim, CLayerPart* killer);
    // The label of the players' score column, localized.
    virtual const char* GetScoreLabel() const;

    const CLocalizedText& GetGameName() const         { return m_GameName; }
    std::uint32_t         GetDefaultPlayerModel() const { return m_nDefaultPlayerModel; }

private:
    CLocalizedText m_GameName;                 // "Game Name"
    std::uint32_t  m_nDefaultPlayerModel = 0;  // "Default Player Model", a model list index
};

CNamedResourceList<CGameType>& GetGameTypeList();
