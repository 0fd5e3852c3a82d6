#pragma once
// The windows that the main menu and the game-over window open in their own place and that other
// screens own: character creation, the load window (the load and save window in load mode) and
// the game's configuration window. Each screen registers its maker here when it is linked in; an
// entry whose maker is not registered leaves the opener as it is (Start Game then begins a new
// game with the ready-made character at once). A maker builds its window under the given parent,
// not yet added to it. Main thread only.

class CJReplacingWindow;
class CJWindow;

struct SFrontEndWindowMakers {
    using Maker = CJReplacingWindow* (*)(CJWindow* parent);

    Maker characterCreation = nullptr;
    Maker loadWindow = nullptr;
    Maker configuration = nullptr;
};

SFrontEndWindowMakers& GetFrontEndWindowMakers();
