#pragma once
// vlReplayViewChoice: the movie director's shuffled deck of shot kinds (0, 1 and 2 dolly, 3 a
// camera ahead of the car, 4 ellipsoid, 5 point of view, 6 follow the car). Each replay starts
// from a freshly shuffled table and a random place in it; the director walks the table with
// Next, and CountUse records a taken shot and moves the start on by one entry, so the n-th
// search after a reset begins at (start + n) mod count whatever was rejected on the way.
//
// The table never has 0 entries: a resize to 0 keeps the table it has. The draws come from the
// director's own generator, never from the replayed game's, and every reset shuffles the table
// in the order the last one left it. Main thread only.

#include <cstdint>
#include <vector>

class vlRandom;

class vlReplayViewChoice {
public:
    struct Entry {
        std::int32_t kind = 0;
        std::int32_t uses = 0;
    };
    static constexpr int kDefaultCount = 11;

    // The default table, shuffled from `random` (borrowed: it outlives the deck).
    explicit vlReplayViewChoice(vlRandom& random);

    // The kind of the entry after the cursor (wrapping), which becomes the cursor.
    int  Next();
    // The entry at the cursor gains a use; the cursor and the start move to one after the start.
    void CountUse();
    // Swaps each entry with one drawn at random.
    void RandomizeCamChoiceTable();
    // Clears the uses, shuffles, and puts cursor and start on a random entry.
    void Reset();
    // Grows or shrinks the table to `count` entries (new ones kind 0, no uses); 0 or fewer keeps
    // the table as it is.
    void Resize(int count);

    int          Count() const { return static_cast<int>(m_entries.size()); }
    const Entry& At(int i) const { return m_entries[static_cast<std::size_t>(i)]; }
    // Changes an entry's kind.
    void         SetKind(int i, int kind);
    int          Cursor() const { return m_cursor; }
    int          Start() const { return m_start; }

private:
    int Draw(int count);

    vlRandom&          m_random;
    std::vector<Entry> m_entries;
    std::int32_t       m_cursor = 0;
    std::int32_t       m_start = 0;
};
