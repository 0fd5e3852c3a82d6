#pragma once
// CMouseAnimatedCursorManager: plays the server's chosen animated cursor on the client's mouse
// pointer.
//
// The server names the cursor a player should see (the cursor stub's call); the manager shows its
// enter sequence once, then loops its hover sequence, and when another cursor is wanted plays the
// old one's leave sequence (backwards when the cursor asks for it) before it starts the new one.
// A phase that its cursor allows to be cut short gives way to a waiting cursor at once, skipping
// the leave. A phase counts as over once the pointer finished its animation or shows another
// sequence (a window put its own cursor up).
//
// Contract: cursors are held as indexes into the animated-cursor list and looked up (loaded on
// first use) when played, so a rescanned list never leaves the manager holding a freed cursor;
// index 0 and an index past the list's end stand for no cursor. Update runs once per frame while the pointer is over the map.
// Main thread only.

#include <cstdint>

class CMouseAnimatedCursor;
class CSequence;

class CMouseAnimatedCursorManager {
public:
    enum EState : std::uint32_t { kStartPending = 0, kEntering = 1, kHovering = 2, kLeaving = 3 };

    // Finds a cursor by its index (null for none), and tells how many indexes there are.
    using CursorLookup = CMouseAnimatedCursor* (*)(std::uint32_t index);
    using CursorCount = std::uint32_t (*)();

    // By default cursors come from the animated-cursor list.
    explicit CMouseAnimatedCursorManager(CursorLookup lookup = ListCursorAt, CursorCount count = ListCursorCount)
        : m_Lookup(lookup), m_Count(count)
    {
    }
    virtual ~CMouseAnimatedCursorManager() = default;

    // Advances the enter-hover-leave machine; the pointer animates by itself, so the elapsed time
    // is not needed.
    virtual void Update(float elapsed);

    // What the server sent: a restart empties the manager first; a cursor (0 or one past the
    // list's end: none) becomes the current one when there is none, else it waits as the next one,
    // replacing any earlier.
    void Receive(bool restart, std::uint32_t cursor);

    // A cursor has been started and plays (or its last phase stays) on the pointer.
    bool          IsPlaying() const { return m_nCurrent != 0 && m_nState != kStartPending; }
    std::uint32_t GetState() const { return m_nState; }
    std::uint32_t GetCurrent() const { return m_nCurrent; }
    std::uint32_t GetPending() const { return m_nPending; }

    // The list's entry at `index`; null for 0 and past the end.
    static CMouseAnimatedCursor* ListCursorAt(std::uint32_t index);
    static std::uint32_t         ListCursorCount();

private:
    static void                  Show(CSequence* sequence, bool looping, bool reversed);
    static bool                  IsPhaseRunning(const CSequence* sequence);

    bool IsSwitchWanted() const;
    void TakePendingAndStart();
    void StartCurrent();
    void Leave();

    CursorLookup  m_Lookup;
    CursorCount   m_Count;
    std::uint32_t m_nState = kStartPending;
    std::uint32_t m_nCurrent = 0;  // index in the animated-cursor list; 0: none
    std::uint32_t m_nPending = 0;  // the cursor to follow; 0: none
};

// The program's one manager.
CMouseAnimatedCursorManager& GetMouseAnimatedCursorManager();
