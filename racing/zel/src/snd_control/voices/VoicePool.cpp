/*
 * Creates one voice per queue record and keeps each on one of several circular lists, which
 * together own the voices. Taking, freeing and every change of phase is the same relinking step,
 * so nothing is allocated after construction. The Update methods walk the lists of voices waiting
 * on the back end, and those voices move themselves on when their record is ready.
 */
#include "racing/zel/src/snd_control/voices/VoicePool.h"

#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/snd_control/DriverQueue.h"

namespace {
sndVoicePool* g_pool = nullptr;
}  // namespace

sndVoicePool* sndVoicePool::GetInstance() { return g_pool; }

sndVoicePool::sndVoicePool(sndDriverQueue& queue, std::string songFolder, std::string streamFolder)
    : m_queue(queue), m_songFolder(std::move(songFolder)), m_streamFolder(std::move(streamFolder))
{
    g_pool = this;
    // Each new voice goes to the front, and voices are taken from the back: record 0 first
    // for effects and songs, record 3 first for streams.
    for (int i = 0; i < queue.SfxCount(); ++i)
        MoveTo(memNew sndVoiceSfx(queue.Sfx(i)), m_free[sndVoice::kSfx]);
    for (int i = 0; i < queue.SongCount(); ++i)
        MoveTo(memNew sndVoiceSong(queue.Song(i)), m_free[sndVoice::kSong]);
    for (int i = queue.StreamCount() - 1; i >= 0; --i)
        MoveTo(memNew sndVoiceStream(queue.Stream(i)), m_free[sndVoice::kStream]);
}

sndVoicePool::~sndVoicePool()
{
    for (sndVoiceLink& list : m_free)
        DeleteAll(list);
    DeleteAll(m_inUse);
    DeleteAll(m_songsLoading);
    DeleteAll(m_songsUnloading);
    DeleteAll(m_streamsStopping);
    // Leaves the instance alone if another pool has since taken its place.
    if (g_pool == this)
        g_pool = nullptr;
}

void sndVoicePool::MoveTo(sndVoiceLink* voice, sndVoiceLink& list)
{
    // A new voice links to itself, so unlinking it changes nothing and the same code serves for
    // its first insertion.
    voice->prev->next = voice->next;
    voice->next->prev = voice->prev;
    voice->next = list.next;
    voice->prev = &list;
    list.next->prev = voice;
    list.next = voice;
}

void sndVoicePool::DeleteAll(sndVoiceLink& list)
{
    // Only the forward links are kept right while deleting; the sentinel's back link is mended at
    // the end, leaving an empty list.
    while (list.next != &list) {
        sndVoiceLink* node = list.next;
        list.next = node->next;
        delete static_cast<sndVoice*>(node);
    }
    list.prev = &list;
}

sndVoice* sndVoicePool::Take(int kind)
{
    sndVoiceLink& list = m_free[kind];
    if (list.prev == &list)
        return nullptr;
    auto* voice = static_cast<sndVoice*>(list.prev);
    MoveTo(voice, m_inUse);
    return voice;
}

// The voice's kind is the index of its free list, so it must be one of the three real kinds and
// not the base's -1.
void sndVoicePool::Free(sndVoice* voice) { MoveTo(voice, m_free[voice->GetKind()]); }

bool sndVoicePool::UpdateStreamsStopping()
{
    for (sndVoiceLink* node = m_streamsStopping.next; node != &m_streamsStopping;) {
        auto* voice = static_cast<sndVoiceStream*>(node);
        // Step on before the voice can be freed: Free relinks the node, and following it
        // afterwards would walk the free list and miss this list's sentinel.
        node = node->next;
        if (!voice->IsBusy())
            Free(voice);
    }
    return m_streamsStopping.next != &m_streamsStopping;
}

bool sndVoicePool::UpdateSongsUnloading()
{
    bool busy = false;
    for (sndVoiceLink* node = m_songsUnloading.next; node != &m_songsUnloading;) {
        auto* voice = static_cast<sndVoiceSong*>(node);
        node = node->next;
        // The call stands before the ||, so every voice gets its frame even when an earlier one
        // was busy.
        busy = voice->UpdateUnloading() || busy;
    }
    return busy;
}

bool sndVoicePool::UpdateSongsLoading()
{
    bool busy = false;
    for (sndVoiceLink* node = m_songsLoading.next; node != &m_songsLoading;) {
        auto* voice = static_cast<sndVoiceSong*>(node);
        node = node->next;
        busy = voice->UpdateLoading() || busy;
    }
    return busy;
}
