// The game's physics data from the input: the first byte picks an archetype file (a BREAK
// archetype is saved and read back, and must read back the same) or a level of fixed surfaces
// (4 bytes each: friction, sound effect, particle kind, drag) that is saved, wetted and restored,
// and must come back as it was. Malformed numbers end in the tokenizer's caught fatal report.
// Inputs up to 4 KiB: an archetype file, or up to 1,000 surfaces.

#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/props/BangerArchetype.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Aborts in every build, unlike assert, so that the fuzzer sees a broken expectation as a crash.
void Check(bool sound)
{
    if (!sound)
        std::abort();
}

// Loads an archetype, saves it as text, loads that text and compares the two. Input that yields no
// archetype, or one of another kind, is simply dropped, since only a banger archetype has the
// fields compared here.
void ArchetypeRoundTrip(const std::uint8_t* data, std::size_t size)
{
    phBoundSphere     sphere(0.5f);
    FuzzMemoryStream  input(data, size);
    datAsciiTokenizer reader;
    reader.Init("fuzz", input.Get());
    std::unique_ptr<phArchetype> read(vlLoadArchetype(reader, &sphere));
    if (!read || read->GetKind() != vlBangerArchetype::kKind)
        return;
    const auto& first = static_cast<const vlBangerArchetype&>(*read);

    std::string saved = "version: 100 type: BREAK ";
    std::string block(1 << 16, '\0');
    Stream*     out = Stream::OpenMemory(block.data(), static_cast<int>(block.size()), false);
    datAsciiTokenizer writer("out", out);
    first.Save(writer);
    // Tell gives the length written, so only that part of the 65,536-byte block is appended and
    // not its zero filling; it has to be asked before the stream is closed.
    saved.append(block.data(), static_cast<std::size_t>(out->Tell()));
    out->Close();

    FuzzMemoryStream  again(saved.data(), saved.size());
    datAsciiTokenizer rereader;
    rereader.Init("saved", again.Get());
    std::unique_ptr<phArchetype> second(vlLoadArchetype(rereader, &sphere));
    // What loaded once must load again, so a null or another kind is a failure here and not an
    // early return. The check also guards the cast below.
    Check(second && second->GetKind() == vlBangerArchetype::kKind);
    const auto& back = static_cast<const vlBangerArchetype&>(*second);
    // The comparisons are exact, so the saved text must carry enough digits to give the same
    // floats back. A NaN would fail as well, being unequal to itself.
    Check(back.impactThreshold == first.impactThreshold && back.disappearsAfterBreak == first.disappearsAfterBreak);
    Check(back.surface.Friction() == first.surface.Friction() && back.surface.Elasticity() == first.surface.Elasticity());
    Check(back.surface.Friction() >= 0.0f && back.surface.Elasticity() >= 0.0f);
}

// One fixed object with all it points to. Entries are held by pointer, so the addresses given to
// the level and to the bound stay valid while the vector grows.
struct FixedSurface {
    phSurface                    surface;
    std::unique_ptr<phBoundSphere> bound;
    std::unique_ptr<phArchetype>   archetype;
    phInst                         instance;
};

void SurfaceWalk(const std::uint8_t* data, std::size_t size)
{
    constexpr int kMaxSurfaces = 1000;
    // Bytes short of a full record are ignored: 11 bytes give 2 surfaces. The cap also keeps count
    // + 1 within the 16-bit limit passed to the level.
    const int     count = static_cast<int>(std::min<std::size_t>(size / 4, kMaxSurfaces));
    phSurfaceMgr::Delete();  // a plain material manager that another input left has no default surface
    phSurfaceMgr::Create(100);
    vlLevelSimple level;
    level.SetLimits(static_cast<std::uint16_t>(count + 1), 4, 4, 4);
    level.InitRooms(Vector3{-100.0f, -10.0f, -100.0f}, Vector3{100.0f, 10.0f, 100.0f}, 50.0f);
    level.Init();
    std::vector<std::unique_ptr<FixedSurface>> fixed;
    std::vector<phSurface>                     dry;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* bytes = data + 4 * i;
        auto entry = std::make_unique<FixedSurface>();
        entry->surface.SetFriction(bytes[0] / 100.0f);
        entry->surface.sndFx = static_cast<std::int16_t>(bytes[1] % 3);
        // The range is -1 to 6: byte 0 gives -1 and byte 15 gives 6.
        entry->surface.ptxIndex[0] = entry->surface.ptxIndex[1] = static_cast<std::int16_t>(bytes[2] % 8 - 1);
        entry->surface.drag = bytes[3] / 255.0f;
        entry->bound = std::make_unique<phBoundSphere>(0.5f);
        entry->bound->SetMaterial(&entry->surface);
        entry->archetype = std::make_unique<phArchetype>();
        entry->archetype->SetBound(entry->bound.get());
        // The flag is the top bit of the byte that also chose the sound effect: 0x81 is 129,
        // giving sndFx 0 with the flag set, while 3 gives sndFx 0 with it clear.
        entry->archetype->SetTypeFlag(vlLevelSimple::kFixedPropFlag, (bytes[1] & 0x80) != 0);
        entry->instance.SetArchetype(entry->archetype.get());
        // x runs from -90 to 89, inside the rooms' bounds of -100 to 100; object 180 stands where
        // object 0 does.
        entry->instance.OwnMatrix().d = Vector3{static_cast<float>(i % 180) - 90.0f, 0.0f, 0.0f};
        level.AddFixedObject(&entry->instance);
        // A copy by value, taken before the surfaces are wetted, is what the restored surface is
        // compared with.
        dry.push_back(entry->surface);
        fixed.push_back(std::move(entry));
    }
    level.SaveSurfaces();
    // At least one saved surface is required even when the input gave none.
    Check(level.SavedCount() >= 1 && level.SavedCount() <= vlLevelSimple::kMaxSavedSurfaces);
    level.MakeSurfacesWet();
    level.RestoreSurfaces();
    for (int i = 0; i < count; ++i) {
        const phSurface& now = fixed[static_cast<std::size_t>(i)]->surface;
        const phSurface& was = dry[static_cast<std::size_t>(i)];
        Check(now.Friction() == was.Friction() && now.drag == was.drag && now.ptxIndex[0] == was.ptxIndex[0] &&
              now.ptxIndex[1] == was.ptxIndex[1]);
    }
    // The objects leave the level while their archetypes are still attached. The borrowed
    // archetype and bound pointers are then cleared before the unique pointers free what they
    // point to.
    level.DeleteAllObjects();
    for (auto& entry : fixed) {
        entry->instance.SetArchetype(nullptr);
        entry->archetype->SetBound(nullptr);
    }
    phSurfaceMgr::Delete();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    // The lowest bit of the first byte picks the path, even for an archetype and odd for surfaces,
    // and the rest is the payload. A process exit inside is caught, so the next input can still
    // run.
    CatchProcessExit([&] {
        if (data[0] % 2 == 0)
            ArchetypeRoundTrip(data + 1, size - 1);
        else
            SurfaceWalk(data + 1, size - 1);
    });
    return 0;
}
