#pragma once
// Texture movies: a texture name that exists only as numbered frames ("water-0001", ...)
// becomes a movie that advances with time and writes its current frame into every texture
// variable registered as its client. Movies are found by normalised name in a table that also
// remembers names with neither a texture nor frames. Options come from "<name>.movie" in the
// movie folder: "rate" r (frames a second), "random", "rock", "loopbackwardrandom".
// Main thread only.

#include <cstdint>

class gfxTexture;

class gfxTextureMovie {
public:
    enum Mode : std::uint8_t { kLoopBackwardRandom = 1, kRandom = 2, kForward = 4, kRock = 8 };

    // Removes the variable from the clients of the movie that has it; a movie left without
    // clients is destroyed. Nothing when no movie has it.
    static void FreeIfClient(gfxTexture** slot);

    char*            name = nullptr;  // owned
    gfxTextureMovie* next = nullptr;  // borrowed: the program-wide list
    gfxTexture**     frames = nullptr;  // owned
    struct Client {
        gfxTexture** slot;  // borrowed: a client's slot, left when its record is released
        Client*      next;  // owned
        int          offset;
    };
    Client*       clients = nullptr;  // owned
    std::uint8_t  frameCount = 0, current = 0, low = 0, high = 0;
    std::uint8_t  mode = kForward;
    float         time = 0.0f;
    float         secondsPerFrame = 1.0f / 30.0f;
    int           lastWritten = 0;

    void Advance(float seconds);
};

// Fills the slot with the texture of that name, or with the first frame of a movie of that
// name (registering the slot as a client); answers the movie or null.
gfxTextureMovie* gfxGetTextureOrMovie(gfxTexture** slot, const char* name, bool wantMipmaps, bool quiet);
void             gfxUpdateTextureMovies(float seconds);
void             gfxFreeTextureMovies();
void             gfxPruneTextureMovieTable();
// The folder text must outlive its use; "tune/texmovie" at start.
void             gfxSetTextureMovieFolder(const char* folder);
// The random source of the random modes (the game's shared generator; the C library's at start).
void             gfxSetTextureMovieRandom(int (*random)());
