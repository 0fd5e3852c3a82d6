// A city's prop file from the input, read by the banger manager: its counts, templates and
// props. Malformed numbers, missing keywords and files that end early end in the tokenizer's
// caught fatal report. Every count must stay within its limit, every typed prop must stand on a
// rotation and name a type the manager holds, and FindType must find every held type.
// Inputs up to 64 KiB: a prop file with its templates and a few hundred props.

#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/models/PropModelList.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool sound)
{
    if (!sound)
        std::abort();
}

// Every emitter and pane part has a model (an empty one).
class AnyModel : public vlPropModelList {
public:
    gfxModel* Find(const char*) const override { return &model; }
    mutable gfxModel model;
};

// A typed prop stands at a rotation and its type is one the manager holds.
void CheckProp(const vlBangerManager& bangers, const Matrix34& matrix, const vlBangerType* type)
{
    if (!type)
        return;
    Check(vlIsRotationMatrix(matrix));
    Check(bangers.FindType(type->GetName()) != nullptr);
}

void PropFile(const std::uint8_t* data, std::size_t size)
{
    static const AnyModel models;
    FuzzMemoryStream  input(data, size);
    datAsciiTokenizer tokens;
    tokens.Init("fuzz", input.Get());
    vlBangerManager bangers;
    if (!bangers.Read(tokens, models, nullptr))
        return;
    Check(bangers.TypeCount() <= vlBangerManager::kMaxTypes);
    const int counts[] = {bangers.DynamicCount(), bangers.FixedCount(), bangers.GfxCount()};
    for (int count : counts)
        Check(count >= 0 && count <= vlBangerManager::kMaxProps);
    for (int i = 0; i < bangers.DynamicCount(); ++i)
        CheckProp(bangers, bangers.Dynamic(i).OwnMatrix(), bangers.Dynamic(i).GetType());
    for (int i = 0; i < bangers.FixedCount(); ++i)
        CheckProp(bangers, bangers.Fixed(i).OwnMatrix(), bangers.Fixed(i).GetType());
    for (int i = 0; i < bangers.GfxCount(); ++i)
        CheckProp(bangers, bangers.Gfx(i).matrix, bangers.Gfx(i).type);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    static datAssetManagerFlat assets;
    CatchProcessExit([&] {
        FuzzServeFile(data, 0);   // the types' tune and banger data files are all empty
        PropFile(data, size);
    });
    return 0;
}
