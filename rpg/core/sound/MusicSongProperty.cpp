/*
 * A list-item property whose choices come from the one music list, whatever object is asked about;
 * the music player is fetched before that list is returned.
 */
#include "rpg/core/sound/MusicSongProperty.h"

#include "rpg/core/sound/MusicList.h"
#include "rpg/core/sound/MusicPlayer.h"

CMusicSongProperty::CMusicSongProperty(const char* name, std::uint32_t fieldOffset)
    : CListItemRefProperty(name, fieldOffset, 4, 0, nullptr, nullptr)
{
}

CVirtualArrayBase* CMusicSongProperty::GetList(const void*) const
{
    GetMusicPlayer();
    return &GetMusicList();
}

CProperty* CMusicSongProperty::Clone() const { return new CMusicSongProperty(*this); }
