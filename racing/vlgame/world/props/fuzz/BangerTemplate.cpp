// Prop templates and banger data files from the input: the first byte picks a run of prop
// templates (read one after another, at most 64) or a
// ".bangerData" file read for a race banger's type. Malformed numbers and missing keywords end
// in the tokenizer's caught fatal report; every type kept must lie within its limits.
// Inputs up to 64 KiB: a prop file's templates run to a few KiB, 64 of them with parts to more.

#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/models/PropModelList.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxTemplates = 64;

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

void CheckType(const vlBangerType& type)
{
    Check(type.PlainPartCount() <= vlBangerType::kMaxPlainParts);
    Check(type.ParticlePartCount() >= 0 && type.ParticlePartCount() <= vlBangerType::kMaxParticleParts);
    const vlBangerType::Constraint& hinge = type.GetConstraint();
    Check(hinge.rotationAxis.IsFinite() && hinge.secondAxis.IsFinite() && hinge.thirdAxis.IsFinite());
    Check(hinge.rotationLimit >= 0.0f && hinge.rotationRestore >= 0.0f);
    Check(std::strlen(type.GetName()) < vlBangerType::kNameSize);
}

void Templates(const std::uint8_t* data, std::size_t size)
{
    static const AnyModel models;
    FuzzMemoryStream  input(data, size);
    datAsciiTokenizer tokens;
    tokens.Init("fuzz", input.Get());
    for (int i = 0; i < kMaxTemplates && !tokens.AtEnd(); ++i) {
        // A template refused mid-block leaves the next read to end in the fatal report.
        vlBangerType type;
        if (type.ReadTemplate(tokens, models))
            CheckType(type);
    }
}

void BangerData(const std::uint8_t* data, std::size_t size)
{
    static const AnyModel models;
    FuzzServeFile(data, size);
    vlBangerType type;
    type.InitFromName("fuzz", models);
    type.LoadData("tune", "banger");
    CheckType(type);
    Check(std::isfinite(type.defaultAnimSpeed) && type.defaultAnimSpeed >= 0.0f);
    Check((type.GetLockPitch() & ~7u) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    static datAssetManagerFlat assets;
    CatchProcessExit([&] {
        if (data[0] % 2 == 0) {
            FuzzServeFile(data, 0);   // the emitters' tune files are all empty
            Templates(data + 1, size - 1);
        } else {
            BangerData(data + 1, size - 1);
        }
    });
    return 0;
}
