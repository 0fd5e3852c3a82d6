/*
 * Loads numbered texture frames as movies and swaps the current frame into client texture slots as
 * time passes. gfxGetTextureOrMovie finds or builds a movie, enters it in g_movies and in the name
 * table, and records the slot; each update then runs Advance on the listed movies. The movie and
 * the slots hold separate counted references to the textures. Destroy takes a movie out of the
 * list and the table together, whether its last client has left or all movies are being freed.
 */
#include "racing/zel/src/gfx/material/TextureMovie.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxFrames = 128;
// The most frames a movie steps in one update: enough for two whole passes of the longest
// movie in every mode. A rate so high that an update holds more drops the time left over,
// since a frame step that small could not bring the time below a frame's length.
constexpr int kMaxStepsPerUpdate = 2 * kMaxFrames;

HashTable        g_table(true);   // emptied with the engine heap
gfxTextureMovie* g_movies = nullptr;
const char*      g_folder = "tune/texmovie";
// Results are taken modulo a frame count and stored in a byte, so the source must not return
// negative numbers.
int (*g_random)() = std::rand;

HashTable& Table()
{
    if (g_table.SlotCount() == 0)
        g_table.Init(101);
    return g_table;
}

// Without an options file the defaults stay: a forward loop at 30 frames a second. Mode words add
// bits, and Advance puts random before rock and rock before loopbackwardrandom.
void ReadOptions(gfxTextureMovie& movie)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    const StreamHolder stream(assets ? assets->Open(g_folder, movie.name, "movie") : nullptr);
    if (!stream)
        return;
    datAsciiTokenizer tokens(movie.name, stream.get());
    char word[65];
    while (tokens.GetToken(word, sizeof word) > 0) {
        if (std::strcmp(word, "rate") == 0) {
            // A rate of zero or less would step the movie for ever; such a rate is reported and
            // the default kept.
            const float rate = tokens.GetFloat();
            if (rate > 0.0f)
                movie.secondsPerFrame = 1.0f / rate;
            else
                coreWarningf("Texture movie '%s': rate %g is not above 0", movie.name, static_cast<double>(rate));
        } else if (std::strcmp(word, "loopbackwardrandom") == 0) {
            movie.mode |= gfxTextureMovie::kLoopBackwardRandom;
        } else if (std::strcmp(word, "random") == 0) {
            movie.mode |= gfxTextureMovie::kRandom;
        } else if (std::strcmp(word, "rock") == 0) {
            movie.mode |= gfxTextureMovie::kRock;
        }
    }
}

void AddClient(gfxTextureMovie& movie, gfxTexture** slot)
{
    movie.clients = new gfxTextureMovie::Client{slot, movie.clients, 0};
}

// Client slots are left as they are: each still holds its own reference to the frame it shows, for
// its owner to release.
void Destroy(gfxTextureMovie* movie)
{
    while (gfxTextureMovie::Client* client = movie->clients) {
        movie->clients = client->next;
        delete client;
    }
    for (int i = 0; i < movie->frameCount; ++i)
        gfxReleaseTexture(movie->frames[i]);
    // The name is the key of the entry, so the entry goes before the text is freed.
    Table().Delete(movie->name);
    delete[] movie->frames;
    delete[] movie->name;
    for (gfxTextureMovie** link = &g_movies; *link; link = &(*link)->next)
        if (*link == movie) {
            *link = movie->next;
            break;
        }
    delete movie;
}

char* Copy(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

} // namespace

// Uses up the time in whole frames and keeps the remainder for the next call: 0.11 seconds at 30
// frames a second makes three steps and leaves about 0.01.
void gfxTextureMovie::Advance(float seconds)
{
    time += seconds;
    for (int steps = 0; time >= secondsPerFrame; ++steps) {
        if (steps == kMaxStepsPerUpdate) {
            time = std::fmod(time, secondsPerFrame);
            break;
        }
        time -= secondsPerFrame;
        const int count = frameCount;
        const bool forward = (mode & kForward) != 0;
        if (mode & kRandom) {
            current = std::uint8_t(g_random() % count);
        } else if (mode & kRock) {
            // Rocking turns without showing an end frame twice: four frames run 0, 1, 2, 3, 2, 1,
            // 0, 1.
            if (forward) {
                if (current + 1 == count) {
                    current = std::uint8_t(count - 2);
                    mode &= std::uint8_t(~kForward);
                } else {
                    ++current;
                }
            } else if (current == 0) {
                current = 1;
                mode |= kForward;
            } else {
                --current;
            }
        } else if (mode & kLoopBackwardRandom) {
            // The movie runs up to high and down to low and picks a new far limit at each turn;
            // the turning step itself holds the frame. With 8 frames and high at 7, a random 10
            // gives low 10 % 8 = 2, and at frame 2 another 10 gives high 2 + 10 % 6 = 6. Low
            // therefore never passes high.
            if (forward && current + 1 > high) {
                current = high;
                low = std::uint8_t(g_random() % (high + 1));
                mode &= std::uint8_t(~kForward);
            } else if (!forward && current - 1 < low) {
                current = low;
                high = std::uint8_t(low + g_random() % (count - low));
                mode |= kForward;
            } else {
                current = std::uint8_t(forward ? current + 1 : current - 1);
            }
        } else {
            current = std::uint8_t((current + 1) % count);
        }
    }
    // Several steps can end on the frame already shown, and then no slot is touched.
    if (current == lastWritten)
        return;
    lastWritten = current;
    for (Client* client = clients; client; client = client->next) {
        gfxTexture* frame = frames[(client->offset + current) % frameCount];
        // The new reference is counted before the old one is dropped, so the count cannot dip even
        // when both are the same texture.
        ++frame->refCount;
        gfxReleaseTexture(*client->slot);
        *client->slot = frame;
    }
}

// Only the slot's address is compared, so the texture in it may already have been released. One
// call removes one record.
void gfxTextureMovie::FreeIfClient(gfxTexture** slot)
{
    for (gfxTextureMovie* movie = g_movies; movie; movie = movie->next) {
        for (Client** link = &movie->clients; *link; link = &(*link)->next) {
            if ((*link)->slot != slot)
                continue;
            Client* gone = *link;
            *link = gone->next;
            delete gone;
            if (!movie->clients) {
                coreWarningf("gfxTextureMovie::FreeIfClient - last client gone, freeing textures for '%s'", movie->name);
                Destroy(movie);
            }
            // Destroy may have freed the movie whose links are being walked, so the search has to
            // end here.
            return;
        }
    }
}

// A plain texture wins over a movie of the same name. On success the slot gets a reference of its
// own; when nothing is found it is not written. A registered slot must stay at its address until
// it is removed, since updates write through it.
gfxTextureMovie* gfxGetTextureOrMovie(gfxTexture** slot, const char* name, bool wantMipmaps, bool quiet)
{
    char key[256];
    gfxNormaliseTextureName(key, sizeof key, name);
    if (gfxTexture* texture = gfxGetTexture(key, wantMipmaps, true)) {
        *slot = texture;
        return nullptr;
    }
    void* known = nullptr;
    // An entry with a null movie is a remembered miss: the answer is null, with no new search and
    // no warning.
    if (Table().Lookup(key, &known)) {
        auto* movie = static_cast<gfxTextureMovie*>(known);
        if (movie) {
            ++movie->frames[movie->current]->refCount;
            *slot = movie->frames[movie->current];
            AddClient(*movie, slot);
        }
        return movie;
    }
    // A texframeskip of 2 loads frames 0001, 0003, 0005 and so on; the first missing number ends
    // the movie.
    int skip = 1;
    argGetInt("texframeskip", 0, &skip);
    gfxTexture* frames[kMaxFrames];
    int count = 0;
    for (; count < kMaxFrames; ++count) {
        char frameName[300];
        std::snprintf(frameName, sizeof frameName, "%s-%04d", key, skip * count + 1);
        if (!(frames[count] = gfxGetTexture(frameName, wantMipmaps, true)))
            break;
    }
    if (count == 0) {
        Table().Insert(key, nullptr);
        if (!quiet)
            coreWarningf("Texture '%s' not found.", key);
        return nullptr;
    }
    if (!g_movies)
        PIPE.AtShutdown(gfxFreeTextureMovies);
    auto* movie = new gfxTextureMovie;
    movie->name = Copy(key);
    movie->frames = new gfxTexture*[count];
    std::copy(frames, frames + count, movie->frames);
    movie->frameCount = std::uint8_t(count);
    movie->high = std::uint8_t(count - 1);
    movie->next = g_movies;
    g_movies = movie;
    Table().Insert(key, movie);
    // This reference belongs to the slot; the one from loading stays with the movie until Destroy.
    ++frames[0]->refCount;
    *slot = frames[0];
    AddClient(*movie, slot);
    // Last, so that a fatal report in the options finds the movie listed and its file closed.
    ReadOptions(*movie);
    return movie;
}

void gfxUpdateTextureMovies(float seconds)
{
    for (gfxTextureMovie* movie = g_movies; movie; movie = movie->next)
        movie->Advance(seconds);
}

void gfxFreeTextureMovies()
{
    while (g_movies)
        Destroy(g_movies);
}

// Removes only the remembered misses, so those names are searched for again at their next request,
// while movies stay in the table.
void gfxPruneTextureMovieTable()
{
    if (const int pruned = g_table.DeleteAllData(nullptr))   // a table not made yet is not made here
        coreDisplayf("Pruned %d NULL entries in texture movie hashtable", pruned);
}

void gfxSetTextureMovieFolder(const char* folder) { g_folder = folder; }
void gfxSetTextureMovieRandom(int (*random)()) { g_random = random ? random : std::rand; }
