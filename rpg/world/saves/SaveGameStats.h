#pragma once
// CSaveGameStats
//
// The summary of one saved game that the load and save window lists: when it was made, a
// thumbnail of the screen, the first player character's health, the play time, the map it was
// made on and the player's description. It also names the file of a new save.
//
// A description that names its map keeps the placeholder "%s[MapName]" in its place, so that
// it shows the map's description in the language of whoever reads the save later.
//
// Bad input: a head that reads as another class, breaks off or holds a property the game never
// writes is refused; a health outside 0 to 100 is clamped and a negative play time counts as none.
// The date orders as a 64-bit difference, so the oldest and newest stamps never swap. The blank
// thumbnail of a new record is black, 250 by 188 like a taken one. Fill without a session or a player character records health 0 (there is nobody to
// read) and without a map no map texts; the screen shot without a session stays black. File
// names keep only the letters A–Z and a–z and the digits of the description (not a digit that
// opens it), at most 56 of them, "SaveFile" when none is left; they never hold a folder part.
//
// Contract: the record owns its thumbnail. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"

#include <cstdint>

class CFileStream;

class CSaveGameStats : public CObject {
    DECLARE_CLASS_INFO(CSaveGameStats)

public:
    static constexpr std::uint32_t kShotWidth = 250;
    static constexpr std::uint32_t kShotHeight = 188;
    static constexpr int           kMaxFileNameLetters = 56;

    ~CSaveGameStats() override { DestroyOwnFields(); }

    // Reads the record at the head of a saved game's object stream, refusing what the game's
    // own saves never hold (another class, a broken structure); false leaves the record unusable.
    bool ReadSaveHead(CFileStream& stream);
    // The same from a saved-game file (a game path), opened through the game's file system.
    bool ReadSaveFile(const char* path);
    // Fills the record for a save being made now (the screen shot included).
    void Fill();
    // Draws the game once, unpresented and without its banner (the overlay caption, put back
    // afterwards), and scales the screen into "Screen Shot".
    void TakeScreenShot();
    // The description with every placeholder replaced by the map description.
    CStr GetDescriptionText() const;
    void SetDescription(const CStr& text);
    // Map description, tab, description text, tab, date: a row of the load and save window.
    CStr GetListText() const;
    // For sorting the window's list by column 0 (map) or 1 (description); newer saves first.
    int  Compare(const CSaveGameStats& other, int column) const;
    // Sets "SaveGame FileName" to "SaveGames/<name>.sav" or the first "SaveGames/<name>_<n>.sav"
    // (n from 2) that does not exist.
    void MakeSaveFileName();

    CStr          m_SaveDateAndTime;              // "Save Date and Time"
    std::int32_t  m_nSaveDateAndTimeNumeric = 0;  // "SaveDateAndTimeNumeric"
    CFrame        m_ScreenShot;                   // "Screen Shot"
    float         m_fPlayerHealth = 100.0f;       // "Player Health"
    float         m_fElapsedTime = 0.0f;          // "Elapsed Time"
    CStr          m_MapDescription;               // "Map Description"
    CStr          m_MapFileName;                  // "Map File Name"
    CStr          m_SaveGameFileName;             // "SaveGame FileName"
    CStr          m_SaveGameDescription;          // "Save Game Description"
};

// The placeholder that stands for the map's description in a save's description.
extern const char* const kMapNamePlaceholder;
