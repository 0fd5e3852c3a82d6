/*
 * Holds the library-wide state: whether the digital driver is running, the last error text and the
 * two 3-D providers. A successful AIL_quick_startup with digital output sets the driver handle,
 * which AIL_open_3D_provider requires, and samples can be allocated on a provider only while it is
 * open. Shutdown closes the providers and clears the handle but keeps the error text and any
 * injected failure.
 */
#include "platform/miles/Miles.h"
#include "platform/miles/MilesTesting.h"

#include "platform/audio/AudioOutput.h"

#include <array>
#include <string>

namespace {

struct Provider {
    const char* name;
    bool        open = false;
    float       rolloff = 1;
};

// The 3-D renderers offered: the fast panned one everybody falls back on, and a second one so
// that a caller's choice between them is meaningful.
std::array<Provider, 2> g_providers = {{{kMilesFast2DProviderName}, {"Miles 2D Positional Audio"}}};

std::string g_redistFolder;
std::string g_lastError;
std::string g_injectedFailure;
bool        g_failStartup = false;
HDIGDRIVER  g_digital = 0;

// Provider numbers are the array index plus one, so 1 and 2 are valid while 0 and 3 give null.
Provider* FindProvider(HPROVIDER provider)
{
    return provider >= 1 && provider <= g_providers.size() ? &g_providers[provider - 1] : nullptr;
}

}  // namespace

void AIL_set_redist_directory(const char* folder) { g_redistFolder = folder ? folder : ""; }

int AIL_quick_startup(int useDigital, int, unsigned rate, int bits, int channels)
{
    // Tested before anything else, so an injected failure also hits a startup that asks for no
    // digital output.
    if (g_failStartup) {
        g_lastError = g_injectedFailure;
        return 0;
    }
    // Succeeds without setting g_digital, so the driver handle is left as it was.
    if (!useDigital)
        return 1;
    if (rate < 100 || rate > 200000 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2)) {
        g_lastError = "Unsupported output format";
        return 0;
    }
    // No device is not fatal for the program: it runs silent, as with a card Miles cannot open.
    if (!AudioOutput()) {
        g_lastError = "No audio device";
        return 0;
    }
    g_digital = 1;
    g_lastError.clear();
    return 1;
}

// The pointer refers to g_lastError itself; a later call that changes the text can invalidate it.
const char* AIL_last_error() { return g_lastError.c_str(); }

void AIL_quick_handles(HDIGDRIVER* digital, std::uint32_t* midi, std::uint32_t* dls)
{
    if (digital)
        *digital = g_digital;
    if (midi)
        *midi = 0;
    if (dls)
        *dls = 0;
}

void AIL_quick_shutdown()
{
    for (Provider& provider : g_providers)
        provider.open = false;
    g_digital = 0;
}

int AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* provider, const char** name)
{
    if (!next || *next >= g_providers.size())
        return 0;
    // `next` is the caller's cursor and moves on by one per call; once it reaches 2 the listing
    // ends with 0.
    const HPROENUM index = (*next)++;
    if (provider)
        *provider = index + 1;
    if (name)
        *name = g_providers[index].name;
    return 1;
}

int AIL_open_3D_provider(HPROVIDER provider)
{
    Provider* found = FindProvider(provider);
    if (!found || !g_digital) {
        g_lastError = "3D provider not available";
        // Here 0 means success and 1 failure, the reverse of AIL_quick_startup.
        return 1;
    }
    found->open = true;
    // Each opening resets the roll-off, so a factor from an earlier use does not carry over.
    found->rolloff = 1;
    return 0;
}

void AIL_close_3D_provider(HPROVIDER provider)
{
    if (Provider* found = FindProvider(provider))
        found->open = false;
}

void AIL_set_3D_rolloff_factor(HPROVIDER provider, float factor)
{
    if (Provider* found = FindProvider(provider); found && found->open)
        found->rolloff = factor;
}

void MilesFailStartup(const char* error)
{
    g_failStartup = error != nullptr;
    g_injectedFailure = error ? error : "";
}

bool MilesIsProviderOpen(HPROVIDER provider)
{
    const Provider* found = FindProvider(provider);
    return found && found->open;
}

float MilesRolloffFactor(HPROVIDER provider)
{
    const Provider* found = FindProvider(provider);
    return found && found->open ? found->rolloff : -1.0f;
}
