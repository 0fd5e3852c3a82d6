/*
 * Shuffles and deals the deck of shot kinds. Next moves the cursor alone, as often as the caller
 * rejects a kind; CountUse then credits the entry under the cursor and brings both marks to one
 * past the old start. The table keeps at least one entry, so a draw can take a remainder by its
 * size.
 */
#include "racing/vlrace/cameras/replay/ReplayViewChoice.h"

#include <utility>

#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/Output.h"

vlReplayViewChoice::vlReplayViewChoice(vlRandom& random) : m_random(random)
{
    // The eleventh entry keeps the kind of a new entry.
    static constexpr std::int32_t kKinds[kDefaultCount - 1] = {0, 1, 2, 3, 4, 5, 6, 6, 6, 6};
    m_entries.resize(kDefaultCount);
    for (int i = 0; i < kDefaultCount - 1; ++i)
        m_entries[static_cast<std::size_t>(i)].kind = kKinds[i];
    Reset();
}

void vlReplayViewChoice::SetKind(int i, int kind) { m_entries[static_cast<std::size_t>(i)].kind = kind; }

int vlReplayViewChoice::Draw(int count) { return m_random.Next() % count; }

int vlReplayViewChoice::Next()
{
    m_cursor = m_cursor + 1 >= Count() ? 0 : m_cursor + 1;
    return At(m_cursor).kind;
}

void vlReplayViewChoice::CountUse()
{
    // With 11 entries and start 9, three calls of Next reach entry 1; the use goes there, then
    // both marks move to 10 and the next search looks at entry 0 first.
    ++m_entries[static_cast<std::size_t>(m_cursor)].uses;
    m_cursor = m_start + 1 >= Count() ? 0 : m_start + 1;
    m_start = m_cursor;
}

void vlReplayViewChoice::RandomizeCamChoiceTable()
{
    coreWarningf("  vlReplayViewChoice::RandomizeCamChoiceTable() is being called ");
    const int count = Count();
    for (int i = 0; i < count; ++i)
        std::swap(m_entries[static_cast<std::size_t>(i)], m_entries[static_cast<std::size_t>(Draw(count))]);
}

void vlReplayViewChoice::Reset()
{
    coreWarningf("  vlReplayViewChoice::Reset() is being called ");
    // The deck is shuffled again as it lies: each replay deals on from the last one's order.
    for (Entry& entry : m_entries)
        entry.uses = 0;
    RandomizeCamChoiceTable();
    // With the default table a reset takes 12 draws, 11 for the swaps and this one; a change in
    // that number shifts the later draws of a seeded replay.
    m_cursor = m_start = Draw(Count());
}

void vlReplayViewChoice::Resize(int count)
{
    if (count <= 0) {
        coreWarningf("vlReplayViewChoice: a table of %d entries refused; the table stays", count);
        return;
    }
    m_entries.resize(static_cast<std::size_t>(count));
    if (m_cursor >= count)
        m_cursor = 0;
    if (m_start >= count)
        m_start = 0;
}
