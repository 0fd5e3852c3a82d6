#pragma once
// Character files: one CSavedCharacter kept outside the game, "Characters/<name>.RPG".
//
// A file is either a compressed block (lead byte 1, the 32-bit compressed and uncompressed
// lengths, a zlib stream of the content) or the content itself: a text object file whose root
// is a CSavedCharacter (or a class derived from it) holding a "Character Profile". The creator
// writes the last-character file and lists and imports the folder; a joining player's machine
// sends the last-character file as it lies on disk, and the host reads those bytes with the same
// reader.
//
// Bad input: files come from players and peers. Both lengths are checked against the bytes and
// capped at kMaxCharacterFileBytes before anything is allocated; a block that does not inflate
// to its stated length, a root that is not a CSavedCharacter, one without a profile, and any
// unknown class or property (read in the refusing mode) refuse the file: the reader answers
// null and the game session is told why (ReportWarning). Paths go through the checked open
// (never out of the data folder). Main thread only.

#include "rpg/core/text/Str.h"

#include <cstdint>
#include <memory>

class CAICharacterProfile;
class CSavedCharacter;
class CStringList;

inline constexpr std::uint32_t kMaxCharacterFileBytes = 1u << 20;  // packed or unpacked
inline constexpr char          kCharacterFolder[]      = "Characters";
inline constexpr char          kLastCharacterName[]    = "Last Character";

// "Characters/<name>.RPG".
CStr MakeCharacterFilePath(const char* name);
// The content of a character file as it lies on disk (or as a peer sent it): the uncompressed
// text of a block, or the bytes themselves for a plain file; empty when refused.
std::string UnpackCharacterFile(const std::uint8_t* bytes, std::uint32_t size);
// The saved character in those bytes, or null (refused, with a warning to the session).
std::unique_ptr<CSavedCharacter> ReadCharacterFile(const std::uint8_t* bytes, std::uint32_t size);
// Reads the file at the path; null when it is missing, too large or refused.
std::unique_ptr<CSavedCharacter> LoadCharacterFile(const char* path);
// Writes a saved character holding a copy of the profile (without its event log) as a
// compressed block, making the folder when it is missing; false when the file was not written.
bool SaveCharacterFile(const CAICharacterProfile& profile, const char* path);
// Fills the list with the bare names (no folder, no ".RPG") of the character files.
void ListCharacterFiles(CStringList& names);
