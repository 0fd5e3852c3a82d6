/*
 * Lets a property hold a song as an index into the music list.
 */
#include "rpg/core/sound/music/MusicSongProperty.h"

#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/sound/music/MusicPlayer.h"

CMusicSongProperty::CMusicSongProperty(const char* name, std::uint32_t fieldOffset)
    : CListItemRefProperty(name, fieldOffset, 4, 0, nullptr, nullptr)
{
}

CVirtualArrayBase* CMusicSongProperty::GetList(const void*) const
{
    // Called for its side effect: the player's constructor scans the music folder.
    GetMusicPlayer();
    return &GetMusicList();
}

CProperty* CMusicSongProperty::Clone() const { return new CMusicSongProperty(*this); }
