#pragma once
// datShiplist: records which files each part of the game opens, by section.
//
// The shiplist is a text file of lines ending in CR LF; a line beginning ":" starts a section.
// Once initialised it watches every open (as the stream open filter, chained in front of any
// filter already installed): each new read-only path joins the current section and the file is
// written again at once. Entries live in a name heap the caller provides; running out of it is
// fatal. One shiplist per process. Main thread only.

#include <cstddef>
#include <cstdint>

class datShiplist {
public:
    static bool Init(const char* fileName, void* nameHeap, std::size_t heapSize);
    // Makes ":name" the current section, adding it when it is new.
    static void Section(const char* name);
    static void Record(const char* path);
    static bool Write();
    // Stops watching and forgets everything (the filter that was chained is restored).
    static void Shutdown();

    static void Suspend();
    static void Resume();
    // The lines in file order.
    static int         LineCount();
    static const char* Line(int index);
};
