#pragma once
// CMusicSongProperty: a 32-bit member naming a song of the music list. Asking for the list
// makes the music player first, so that the list has been scanned.

#include "rpg/core/properties/references/ListItemRefProperty.h"

class CMusicSongProperty : public CListItemRefProperty {
public:
    CMusicSongProperty(const char* name, std::uint32_t fieldOffset);

    CVirtualArrayBase* GetList(const void* holder) const override;
    CProperty*         Clone() const override;
};
