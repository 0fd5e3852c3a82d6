#pragma once
// How the object readers treat data that the game's own files never hold: an unknown class,
// property or list entry name, a class that does not fit its place, a brace out of place.
//
// The game's own data (resource files, saved games) is read in the fatal mode: such data ends
// the program with an error box that names the file, because a broken install must be mended,
// not played. Data from a peer (a client's character file) is read in the refusing mode: the
// report notes the fault instead, the reader goes on over the rest of the text without making
// anything of the bad part, and the loader refuses the whole object (LoadPeerObjectFromBuffer).
// Files opened while a refusing read runs (a list entry loaded on first use) are the game's own
// and are read in the fatal mode again.
//
// Contract: the modes nest as scopes on the main thread only.

// Reads in the refusing mode until destroyed; HasRefused tells whether any fault was noted
// since the scope began.
class CRefusingReadScope {
public:
    CRefusingReadScope();
    ~CRefusingReadScope();
    CRefusingReadScope(const CRefusingReadScope&) = delete;
    CRefusingReadScope& operator=(const CRefusingReadScope&) = delete;

    bool HasRefused() const;

private:
    bool m_bOuterRefusing;
    bool m_bOuterRefused;
};

// Reads in the fatal mode until destroyed (the game's own files).
class CFatalReadScope {
public:
    CFatalReadScope();
    ~CFatalReadScope();
    CFatalReadScope(const CFatalReadScope&) = delete;
    CFatalReadScope& operator=(const CFatalReadScope&) = delete;

private:
    bool m_bOuterRefusing;
};

// Called where a report would end the program: in the refusing mode notes the fault and
// answers true (the caller goes on with a harmless result); in the fatal mode answers false.
bool RefuseBadReadData();
