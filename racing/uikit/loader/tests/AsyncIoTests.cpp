// The front end's loader over an archive made by the archive writer: paging in the background,
// least recently used out, one page-in at a time, the synchronous and up-front modes, texture
// variants, and data that must not reach past a cache buffer or stop the program.

#include "racing/uikit/loader/AsyncArchive.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/texture/PreloadedTexture.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One flat colour on 4 x 4 pixels is enough, because the tests tell textures apart by name and not
// by their pixels.
vlUiResourceEntry Picture(const std::string& name, std::uint32_t colour)
{
    return {name, kUiTextureFile, TgaPicture(4, 4, [=](int, int) { return colour; })};
}

// A vehicle whose body has one material per entry of `textures` (each named texture with that
// many variants "-a", "-b", ...) and a wheels model.
vlUiArchiveResource Car(const std::string& car, const std::vector<int>& textures)
{
    // The entries follow in a fixed order: the textures with their variants, then the body, then
    // the wheels. Car("a", {3}) gives a_t0, a_t0-a, a_t0-b, a_t0-c, a_body_ui_h and a_wheels_ui_h.
    // The palette cases further down depend on this order, because their reports give an entry's
    // position.
    vlUiArchiveResource r{car, {}};
    ModelText body;
    body.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Tex(0, 0).Tex(1, 0).Tex(0, 1);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const std::string texture = car + "_t" + std::to_string(i);
        // The material names the plain texture; the variants are tied to it by the "-a" suffix on
        // the entry's name alone. The materials share one triangle, since the tests look at
        // shaders and not at shapes.
        body.Material("m" + std::to_string(i), 1, texture).Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
        r.entries.push_back(Picture(texture, 0x808080));
        for (int v = 0; v < textures[i]; ++v)
            r.entries.push_back(Picture(texture + "-" + char('a' + v), 0x100000u * std::uint32_t(v + 1)));
    }
    ModelText wheels;
    wheels.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0);
    wheels.Material("w", 1).Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    r.entries.push_back({car + "_body_ui_h", kUiModelFile, body.Text()});
    r.entries.push_back({car + "_wheels_ui_h", kUiModelFile, wheels.Text()});
    return r;
}

// A RIFF palette file of `count` entries of one colour (red first), version 0: alpha from the
// entries' fourth byte.
std::string PaletteFile(std::uint32_t colour, int count = 256)
{
    // The length has to be passed because the header holds zero bytes, at which a plain C string
    // would end. Both RIFF size fields stay zero.
    std::string out("RIFF\0\0\0\0PAL data\0\0\0\0", 20);
    // Two version bytes, then the count with its low byte first: 256 becomes 0x00, 0x01. With the
    // 20 bytes before it, the header takes 24 bytes, so a file of 4 entries is 24 + 4 * 4 = 40
    // bytes long.
    out += {0, 0, char(count), char(count >> 8)};
    // The low byte of the colour is written first, so 0x0000FF is stored as FF 00 00 FF, an opaque
    // red.
    for (int i = 0; i < count; ++i)
        out += {char(colour), char(colour >> 8), char(colour >> 16), char(0xFF)};
    return out;
}

// A car whose one body texture "<car>_t0" has one palette variant "-a", "-b", ... per palette
// file given.
vlUiArchiveResource PalettedCar(const std::string& car, const std::vector<std::string>& palettes)
{
    // The car has three entries of its own (texture, body, wheels), so the first palette is the
    // fourth entry of the block and the second palette the fifth.
    vlUiArchiveResource r = Car(car, {0});
    for (std::size_t v = 0; v < palettes.size(); ++v)
        r.entries.push_back({car + "_t0-" + char('a' + v), kUiPaletteFile, palettes[v]});
    return r;
}

// Gives each test a scratch folder as the asset base path and a fresh texture and model table. A
// test writes its files first, then calls Start, then makes the loader, because the loader settles
// at construction whether it has an archive to page from.
class AsyncIo : public GfxTest {
protected:
    void SetUp() override
    {
        // The folder carries the test's name, so tests do not see one another's archives; what an
        // interrupted run left behind is removed first.
        folder = fs::path("scratch") / ("asyncio." + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        datAssetManager::SetBasePath((folder.string() + "/").c_str());
        vlResourceLoader::Create();
        gfxRegisterTextureResources();
        gfxInitTextureTable();
        gfxModelInitTable();
    }
    void TearDown() override
    {
        // The loader goes first, while the texture table and the resource loader it was made under
        // still exist. The folder is removed last, after the loader that reads from it.
        io.reset();
        gfxReleaseAllTextures();
        gfxInitTextureTable();
        vlResourceLoader::Destroy();
        datAssetManager::SetBasePath("");
        GfxTest::TearDown();
        fs::remove_all(folder);
    }
    // The vehicles' files loose, where the engine's readers look without an archive.
    void WriteLoose(const std::vector<vlUiArchiveResource>& vehicles)
    {
        // Whatever is not a model is written as a .tga in the texture folder, so this suits cars
        // from Car but not those from PalettedCar, whose palettes would land under a picture's
        // name.
        vlUiArchiveFiles files;
        for (const vlUiArchiveResource& v : vehicles)
            for (const vlUiResourceEntry& e : v.entries)
                files[e.kind == kUiModelFile ? "model/" + e.name + "." + gfxModelExtension
                                             : std::string(gfxTextureFolderName()) + "/" + e.name + ".tga"] = e.bytes;
        Write(files);
    }
    // Files are added or overwritten and nothing is removed, so a test that needs one to be absent
    // deletes it itself.
    void Write(const vlUiArchiveFiles& files)
    {
        for (const auto& [name, bytes] : files) {
            fs::create_directories((folder / name).parent_path());
            std::ofstream(folder / name, std::ios::binary) << bytes;
        }
    }
    // The loader over four cars "a" to "d" (car "a" with three variants of its paint).
    void Make(const char* options, bool frontEndResources = true, const std::vector<vlUiArchiveResource>& textures = {})
    {
        // Car "a" alone has variants; the others have a single plain texture. The cars are written
        // both as an archive and loose, so the same set serves the mode without front-end
        // resources.
        const std::vector<vlUiArchiveResource> cars = {Car("a", {3}), Car("b", {0}), Car("c", {0}), Car("d", {0})};
        Write(vlUiAsyncArchive(cars, textures));
        WriteLoose(cars);
        Start("memory", options);
        io = std::make_unique<vlUiAsyncIo>(std::vector<std::string>{"a", "b", "c", "d"}, frontEndResources);
    }
    // Ends the loader and the renderer, so that another case can start both afresh.
    void Finish()
    {
        // The loader ends before the renderer it was made under. Clearing the console matters as
        // much as the restart: otherwise Printed could find a report from the case before.
        io.reset();
        GfxTest::TearDown();
        started = false;
        console.clear();
    }
    // Polls until the page-in under way has been decoded (bounded).
    void Deliver()
    {
        // The bound turns a page-in that does not finish into a failed test instead of a hang. A
        // failed ASSERT leaves just this method, so a caller goes on with whatever the loader then
        // has.
        for (int i = 0; i < 1000 && io->IsPaging(); ++i)
            io->Update();
        ASSERT_FALSE(io->IsPaging());
    }
    // The first request may start a page-in and return null; once that is delivered, the second
    // one returns the pair. Null from here therefore means that the vehicle did not load, provided
    // no other page-in was under way at the start.
    const vlUiModelPair* Fetch(int index)
    {
        if (const vlUiModelPair* pair = io->GetVehicle(index, 0))
            return pair;
        Deliver();
        return io->GetVehicle(index, 0);
    }

    fs::path                     folder;
    // Made together with the fixture, so it already exists when SetUp sets the base path.
    datAssetManagerTree          assets;
    std::unique_ptr<vlUiAsyncIo> io;
};

TEST_F(AsyncIo, PagesVehiclesInOneAtATimeAndEvictsTheLeastRecentlyUsed)
{
    Make("vl2 -window");
    ASSERT_TRUE(io->IsAsynchronous());
    EXPECT_EQ(io->GetVehicle(0, 0), nullptr);
    ASSERT_TRUE(io->IsPaging());
    EXPECT_EQ(io->GetVehicle(1, 0), nullptr);   // A is on its way: B starts nothing
    Deliver();
    // The request for B made during A's page-in was dropped, not queued: after delivery B is still
    // absent and has to be asked for again.
    EXPECT_FALSE(io->IsVehicleLoaded(1));
    const vlUiModelPair* a = io->GetVehicle(0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->body, nullptr);
    EXPECT_NE(a->wheels, nullptr);

    ASSERT_NE(Fetch(1), nullptr) << console;
    ASSERT_NE(Fetch(2), nullptr);
    // Looking with IsVehicleLoaded does not count as use. If it did, A would now be the most
    // recent and the next page-in would push out B instead.
    EXPECT_TRUE(io->IsVehicleLoaded(0));
    ASSERT_NE(Fetch(3), nullptr);   // three slots: A, asked for first, makes room
    EXPECT_FALSE(io->IsVehicleLoaded(0));
    EXPECT_TRUE(io->IsVehicleLoaded(1));
    EXPECT_TRUE(io->IsVehicleLoaded(2));
    EXPECT_EQ(io->GetVehicle(4, 0), nullptr);    // no such vehicle
    EXPECT_EQ(io->GetVehicle(-1, 0), nullptr);
}

TEST_F(AsyncIo, AskingAgainKeepsAVehicleFromBeingEvicted)
{
    Make("vl2 -window");
    for (int v : {0, 1, 2})
        ASSERT_NE(Fetch(v), nullptr);
    // The order of use goes from 0, 1, 2 to 1, 2, 0, so the fourth car takes the slot of car 1.
    ASSERT_NE(io->GetVehicle(0, 0), nullptr);   // A is now the most recent
    ASSERT_NE(Fetch(3), nullptr);
    EXPECT_TRUE(io->IsVehicleLoaded(0));
    EXPECT_FALSE(io->IsVehicleLoaded(1));
}

// Each case but the last ends with Finish, so the next can start with other options; TearDown ends
// the last one.
TEST_F(AsyncIo, TheOtherModesLoadAtOnce)
{
    {
        SCOPED_TRACE("front-end resources off: everything at construction, no cache");
        Make("vl2 -window", false);
        EXPECT_TRUE(io->LoadsUpFront());
        for (int v = 0; v < 4; ++v)
            EXPECT_NE(io->GetVehicle(v, 0), nullptr) << v;
        Finish();
    }
    {
        SCOPED_TRACE("rfs: read when asked for, there the second time");
        Make("vl2 -window -rfs");
        EXPECT_FALSE(io->IsAsynchronous());
        // In this mode too the request that does the reading returns null, and the pair comes with
        // the next request. No Update is needed in between.
        EXPECT_EQ(io->GetVehicle(2, 0), nullptr);
        EXPECT_NE(io->GetVehicle(2, 0), nullptr) << console;
        Finish();
    }
    {
        SCOPED_TRACE("logresources: no records");
        Make("vl2 -window -logresources");
        EXPECT_EQ(io->GetVehicle(0, 0), nullptr);
        // Zero tells a vehicle without a record from one without variants, which counts as one.
        EXPECT_EQ(io->GetVariantCount(0), 0);
    }
}

TEST_F(AsyncIo, AMissingArchiveFallsBackToReadingWhenAskedFor)
{
    // Besides the archive this writes the loose resource files. With the archive gone they are
    // what the loader reads, with the same null on the first request as in rfs mode.
    Write(vlUiAsyncArchive({Car("a", {0})}, {}));
    fs::remove(folder / "ui_asyncx.dat");
    Start("memory", "vl2 -window");
    io = std::make_unique<vlUiAsyncIo>(std::vector<std::string>{"a"}, true);
    EXPECT_FALSE(io->IsAsynchronous());
    EXPECT_TRUE(Printed("Unable to open archive"));
    EXPECT_EQ(io->GetVehicle(0, 0), nullptr);
    EXPECT_NE(io->GetVehicle(0, 0), nullptr);
}

TEST_F(AsyncIo, VariantsSwapTheBodysTexturesAndKeepTheirNumberInTheRecord)
{
    Make("vl2 -window");
    EXPECT_EQ(io->GetVariantCount(1), 1);   // no variants: still one
    const vlUiModelPair* a = Fetch(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(io->GetVariantCount(0), 3);
    // The order 0, 2, 1 moves forwards and back, so a swap has to work from a variant already in
    // place and not just from the plain texture. With three variants, 4 and -3 are both out of
    // range.
    for (const auto& [asked, shown] : {std::pair{0, "a_t0-a"}, {2, "a_t0-c"}, {1, "a_t0-b"}, {4, "a_t0-a"}, {-3, "a_t0-a"}}) {
        SCOPED_TRACE(asked);
        a = io->GetVehicle(0, asked);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->body->shaders[0]->texture0, nullptr);
        EXPECT_STREQ(a->body->shaders[0]->texture0->name, shown);   // beyond the variants found: the first
    }
}

// The renderer has no colour-mapped textures, so the body's texture has no palette and each
// palette variant is the texture itself; the variants still count.
TEST_F(AsyncIo, PaletteVariantsComeFromTheBlocksPaletteEntries)
{
    Write(vlUiAsyncArchive({PalettedCar("p", {PaletteFile(0x0000FF), PaletteFile(0x00FF00)})}, {}));
    Start("memory", "vl2 -window");
    io = std::make_unique<vlUiAsyncIo>(std::vector<std::string>{"p"}, true);
    ASSERT_TRUE(io->IsAsynchronous());
    ASSERT_NE(Fetch(0), nullptr) << console;
    EXPECT_EQ(io->GetVariantCount(0), 2);
    // Both variants give the plain name p_t0, while the count of 2 above shows that the palettes
    // were still found.
    for (int variant : {0, 1}) {
        const gfxTexture* texture = io->GetVehicle(0, variant)->body->shaders[0]->texture0;
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->name, "p_t0");
    }
}

TEST_F(AsyncIo, TexturesAreRegisteredByTheirFirst29Characters)
{
    const std::string full = "a_big_picture_with_a_name_of_forty_chars";
    ASSERT_EQ(full.size(), 40u);
    // The archive holds the picture under the 29-character name only, so the 40-character request
    // can succeed only if it is cut to the same length.
    const std::string kept = full.substr(0, 29);
    Make("vl2 -window", true, {{kept, {Picture(kept, 0xFF0000)}}});
    io->RegisterTexture(full.c_str());
    io->RegisterTexture(kept.c_str());   // the same record
    io->LocateTextures();
    EXPECT_EQ(io->GetTexture("never_registered"), nullptr);
    EXPECT_EQ(io->GetTexture(full.c_str()), nullptr);
    Deliver();
    // Another tail after the same 29 characters finds the same record.
    gfxTexture* texture = io->GetTexture((kept + "and more").c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(io->GetTexture(kept.c_str()), texture);
}

TEST_F(AsyncIo, BadDataLeavesItsRecordUnavailableWithAReport)
{
    std::vector<int> nineNames(9, 1);
    vlUiArchiveResource big = Car("big", {0});
    // The padding alone is as large as a slot, so together with the car's own entries the block
    // cannot fit.
    big.entries.push_back({"padding", kUiTextureFile, std::string(vlUiAsyncIo::kSlotSize, 'x')});
    vlUiArchiveResource unknown = Car("odd", {0});
    std::string cutShort = PaletteFile(0xFF, 4);
    // One byte less than the 40 that four entries need, so the last entry is incomplete.
    cutShort.resize(cutShort.size() - 1);
    const struct {
        const char*         name;
        vlUiArchiveResource car;
        const char*         report;
        bool                loads;
    } cases[] = {
        {"larger than a cache slot", big, "more than a cache slot holds", false},
        {"a block of an unknown kind", unknown, "is not a front-end resource file", false},
        {"a ninth texture name with variants", Car("nine", nineNames), "more than 8 textures with variants", true},
        {"a palette entry that is no palette file", PalettedCar("pal", {PaletteFile(0xFF), "RIFX"}),
         "palette entry 5 - not a RIFF PAL file", false},
        {"a palette entry cut short", PalettedCar("short", {cutShort}), "palette entry 4 - cut short", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vlUiArchiveFiles files = vlUiAsyncArchive({c.car}, {});
        if (c.car.name == "odd") {   // an entry kind no reader knows, in the archive's copy
            std::string& archive = files["ui_asyncx.dat"];
            // The search starts past the first sector and accepts a match only where a 2048-byte
            // sector begins, so the same bytes inside a file's data are passed over. A failed
            // search gives npos, which is not a multiple of 2048, so the loop body runs and the
            // assertion ends the test.
            std::size_t at = 0;
            while ((at = archive.find(std::string("rsc\0", 4), at + 1)) % 2048 != 0)
                ASSERT_NE(at, std::string::npos);
            archive[at + 12] = 'X';
        }
        Write(files);
        Start("memory", "vl2 -window");
        io = std::make_unique<vlUiAsyncIo>(std::vector<std::string>{c.car.name}, true);
        ASSERT_TRUE(io->IsAsynchronous());
        const vlUiModelPair* pair = Fetch(0);
        EXPECT_EQ(pair != nullptr, c.loads);
        EXPECT_TRUE(Printed(c.report));
        if (c.loads)
            EXPECT_EQ(io->GetVariantCount(0), 1);
        else
            EXPECT_EQ(io->GetVehicle(0, 0), nullptr);   // not tried again
        Finish();
    }
}

} // namespace

namespace {

TEST_F(AsyncIo, TheDemosArchivePagesItsCarIn)
{
    // Reads the data folder of the source tree; the scratch folder from SetUp stays empty here.
    const fs::path data = fs::path(SUBSYSTEM_SOURCE_DIR) / ".." / ".." / "data";
    Start("memory", ("vl2 -window -path " + data.string()).c_str());
    datAssetManager::SetBasePath((data.string() + "/").c_str());
    gfxModelExtension = "xmod";
    io = std::make_unique<vlUiAsyncIo>(std::vector<std::string>{"vp_escort"}, true);
    ASSERT_TRUE(io->IsAsynchronous());
    const vlUiModelPair* car = Fetch(0);
    // Put back before the car is checked, because a failed ASSERT returns at once and would leave
    // the extension changed for later tests.
    gfxModelExtension = "mod";
    ASSERT_NE(car, nullptr) << console;
    EXPECT_NE(car->wheels, nullptr);
    EXPECT_GT(car->body->GetVertexCount(), 0);
}

} // namespace
