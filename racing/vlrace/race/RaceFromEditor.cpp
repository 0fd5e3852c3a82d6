// The race editor's test race: the race file the editor keeps in the user-data folder, taken only
// from a whole pair with its information (RacePair.h), and read as any race file is.

#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/editor/RacePair.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <vector>

namespace {

// 64 checkpoints and 6 opponents with their routes stay well below this.
constexpr std::size_t kMaxRaceFile = 1 << 20;

} // namespace

bool vlRaceBase::LoadFromEditor()
{
    std::vector<std::uint8_t> bytes;
    if (!vlReadRacePair(bytes, kMaxRaceFile) || bytes.empty()) {
        coreWarningf("vlRaceBase::LoadFromEditor - the race editor's race file cannot be read");
        return false;
    }
    Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer(vlRaceEditor::kRaceFile, stream);
    const bool        loaded = Load(tokenizer, nullptr);
    stream->Close();
    return loaded;
}
