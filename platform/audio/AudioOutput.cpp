#include "platform/audio/AudioOutput.h"

#include "platform/audio/internal/AudioDriver.h"

namespace {

AudioMixer* OpenOutput()
{
    // Never destroyed: an audio thread may still be mixing while the process exits.
    auto* mixer = new AudioMixer;
    if (audioActiveDriver().Open(*mixer))
        return mixer;
    delete mixer;
    return nullptr;
}

}  // namespace

AudioMixer* AudioOutput()
{
    static AudioMixer* const output = OpenOutput();
    if (output)
        audioActiveDriver().CatchUp();
    return output;
}
