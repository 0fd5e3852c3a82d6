/*
 * Keeps an ordered list of opened file paths grouped under section headings and mirrors it to a
 * text file. Init reads the existing file into a linked list laid out in the caller's heap and
 * puts Recorder in front of the stream open filter; from then on a read-only open runs through
 * Recorder, Record, AddLine and Write. The functions share the one state g, whose suspend count
 * must be zero for Section and Record to act. The heap must stay valid until Shutdown, which puts
 * the chained filter back and clears the state.
 */
#include "racing/zel/src/dat/Shiplist.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int kLineSize = 256;

// Entries in the caller's heap: {next entry's offset + 1 (0 = none), text and NUL}, 4-aligned.
struct Entry {
    std::uint32_t next;
    char          text[1];
};

struct State {
    std::uint8_t*      heap = nullptr;
    std::size_t        heapSize = 0;
    std::size_t        used = 0;
    Entry*             first = nullptr;
    Entry*             section = nullptr;
    char               path[kLineSize] = {};
    int                folderLength = 0;
    // Starts at 1 so that nothing is recorded, not even the open of the shiplist itself, until
    // Init has read the old list and sets it to 0.
    int                suspend = 1;
    Stream::OpenFilter chained = nullptr;
    bool               installed = false;
};

State g;

Entry* NextOf(const Entry* e) { return e->next ? reinterpret_cast<Entry*>(g.heap + e->next - 1) : nullptr; }

void SetNext(Entry* e, const Entry* next)
{
    // Without the added 1, a link to the entry at offset 0 would read as the end of the list;
    // offset 16 is stored as 17.
    e->next = next ? static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(next) - g.heap) + 1 : 0;
}

bool IsSection(const Entry* e) { return e->text[0] == ':'; }

Entry* NewEntry(const char* text)
{
    // Rounded up to a multiple of 4 so the next entry's link stays aligned: "abc" needs 4 + 3 + 1
    // = 8 bytes and "abcd" needs 9, which becomes 12.
    const std::size_t bytes = (offsetof(Entry, text) + std::strlen(text) + 1 + 3) & ~std::size_t(3);
    if (g.used + bytes > g.heapSize) {
        coreFatalf("datShiplist name heap overrun");
        return nullptr;
    }
    auto* e = reinterpret_cast<Entry*>(g.heap + g.used);
    g.used += bytes;
    e->next = 0;
    std::strcpy(e->text, text);
    return e;
}

// The last entry of the current section (or of the list when there is none).
Entry* EndOfSection()
{
    Entry* e = g.section ? g.section : g.first;
    if (!e)
        return nullptr;
    for (Entry* n = NextOf(e); n && !(g.section && IsSection(n)); n = NextOf(n))
        e = n;
    return e;
}

void InsertAfter(Entry* where, Entry* e)
{
    if (!where) {
        SetNext(e, g.first);
        g.first = e;
        return;
    }
    SetNext(e, NextOf(where));
    SetNext(where, e);
}

// Appends to the current section, not to the list. A new heading lands there too and becomes
// current: with A current in the order A, C, adding B gives A, B, C. While the file is being read
// the current section is the last one, so file order is kept.
Entry* AddLine(const char* text)
{
    Entry* end = EndOfSection();
    Entry* e = NewEntry(text);
    if (!e)
        return nullptr;
    InsertAfter(end, e);
    if (IsSection(e))
        g.section = e;
    return e;
}

// The section holding an entry with this text, or null when it is not listed.
Entry* FindFile(const char* text, Entry** sectionOut)
{
    Entry* section = nullptr;
    for (Entry* e = g.first; e; e = NextOf(e)) {
        if (IsSection(e))
            section = e;
        else if (std::strcmp(e->text, text) == 0) {
            *sectionOut = section;
            return e;
        }
    }
    return nullptr;
}

const char* SectionName(const Entry* section) { return section ? section->text + 1 : ""; }

void ToShiplistForm(char* path)
{
    for (char* p = path; *p; ++p)
        *p = *p == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

bool Recorder(const char* name, bool readOnly)
{
    // The chained filter alone decides the answer; recording does not change it.
    const bool answer = g.chained ? g.chained(name, readOnly) : true;
    if (readOnly && name)
        datShiplist::Record(name);
    return answer;
}

void ReadFile()
{
    Stream* stream = Stream::Open(g.path, true);
    if (!stream) {
        AddLine(":STARTUP");
        return;
    }
    char line[kLineSize + 1];
    while (stream->Gets(line, sizeof line) > 0) {
        std::size_t length = std::strlen(line);
        // Strips the CR LF along with other trailing control characters; a line left empty is
        // dropped.
        while (length && static_cast<unsigned char>(line[length - 1]) < ' ')
            line[--length] = '\0';
        if (length)
            AddLine(line);
    }
    stream->Close();
    if (!g.first)
        AddLine(":STARTUP");
}

} // namespace

bool datShiplist::Init(const char* fileName, void* nameHeap, std::size_t heapSize)
{
    // Must come before GetOpenFilter: on a second Init, Recorder would otherwise be saved as its
    // own chained filter and call itself without end.
    Shutdown();
    g.heap = static_cast<std::uint8_t*>(nameHeap);
    g.heapSize = heapSize;
    g.chained = Stream::GetOpenFilter();
    Stream::SetOpenFilter(Recorder);
    g.installed = true;

    coreFormatf(g.path, sizeof g.path, "%s%s", datAssetManager::GetBasePath(), fileName);
    ToShiplistForm(g.path);
    const char* slash = std::strrchr(g.path, '/');
    // Counts the slash, so "game/ship.txt" gives 5, the length of "game/".
    g.folderLength = slash ? static_cast<int>(slash - g.path + 1) : 0;
    coreDisplayf("Shipfile name is '%s' (base is %d)", g.path, g.folderLength);

    ReadFile();
    coreDisplayf("%d bytes in shiplist", static_cast<int>(g.used));
    g.suspend = 0;
    return true;
}

void datShiplist::Shutdown()
{
    if (g.installed)
        Stream::SetOpenFilter(g.chained);
    g = State{};
}

void datShiplist::Suspend() { ++g.suspend; }
void datShiplist::Resume()
{
    if (g.suspend > 0)
        --g.suspend;
}

void datShiplist::Section(const char* name)
{
    if (g.suspend > 0 || !g.heap)
        return;
    char text[kLineSize];
    coreFormatf(text, sizeof text, ":%s", name);
    for (Entry* e = g.first; e; e = NextOf(e)) {
        if (IsSection(e) && std::strcmp(e->text, text) == 0) {
            g.section = e;
            return;
        }
    }
    AddLine(text);
}

void datShiplist::Record(const char* name)
{
    // The device prefixes are tested on the name as given, before it is lowercased.
    if (g.suspend > 0 || !g.heap || std::strncmp(name, "host0:", 6) == 0 || std::strncmp(name, "cdrom0:", 7) == 0)
        return;
    char path[kLineSize];
    coreStrCopy(path, name, sizeof path);
    ToShiplistForm(path);
    const char* relative = path;
    // With the list at "game/ship.txt", "Game\Cars\A.tex" has become "game/cars/a.tex" and is
    // listed as "cars/a.tex".
    if (g.folderLength && std::strncmp(path, g.path, g.folderLength) == 0)
        relative += g.folderLength;
    while (*relative == '/')
        ++relative;
    if (!*relative)
        return;

    Entry* listedIn = nullptr;
    if (FindFile(relative, &listedIn)) {
        // A path is listed once in the whole list and stays in the section that first opened it; a
        // later open from another section only warns.
        if (listedIn != g.section)
            coreWarningf("datShiplist - File '%s' originally in section [%s] now seen in [%s]", relative,
                         SectionName(listedIn), SectionName(g.section));
        return;
    }
    AddLine(relative);
    coreDisplayf("Added [%s] to shiplist in section [%s] (%d bytes)", relative, SectionName(g.section),
                 static_cast<int>(g.used));
    Write();
}

bool datShiplist::Write()
{
    if (!g.heap)
        return false;
    // Keeps opens made during the write from being recorded, which would call Write again. Being a
    // count, it leaves a caller's own Suspend in force afterwards.
    Suspend();
    Stream* stream = Stream::Create(g.path);
    bool ok = stream != nullptr;
    for (Entry* e = g.first; ok && e; e = NextOf(e))
        ok = stream->Printf("%s\r\n", e->text) >= 0;
    if (stream)
        stream->Close();
    Resume();
    if (!ok)
        coreErrorf("Cannot write shiplist '%s'", g.path);
    return ok;
}

int datShiplist::LineCount()
{
    int count = 0;
    for (Entry* e = g.first; e; e = NextOf(e))
        ++count;
    return count;
}

const char* datShiplist::Line(int index)
{
    for (Entry* e = g.first; e; e = NextOf(e))
        if (index-- == 0)
            return e->text;
    return nullptr;
}
