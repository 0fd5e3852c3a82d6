/*
 * Exercises the global frame and texture lists against small files written with Put. A test fixes
 * the screen depth first, because the depth decides which cache files count, then writes files,
 * and only then asks a list for names or frames. GetFrameList is shared by the tests and outlives
 * them, so each test that uses it calls Refresh after writing files, and one that changes its
 * folder has to change it back.
 */
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/lists/FramePreview.h"
#include "rpg/graphics2d/lists/GroundTextureFrame.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/world/textures/StandAloneFrame.h"
#include "rpg/world/textures/SurfaceType.h"
#include "rpg/world/textures/TextureLists.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the content of a cache file: a patterned frame of this size and depth, written as a frame
// record into memory. Tests recognise the loaded frame by its size or pixels.
std::string RecordOf(std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::uint32_t seed)
{
    CFrame frame;
    frame.Create(width, height, bits);
    FillPattern(&frame, seed);
    CMemoryStream stream;
    frame.WriteFrameRecord(&stream);
    return stream.GetText();
}

std::vector<std::string> NamesOf(CVirtualArrayBase& list)
{
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < list.GetCount(); ++i)
        names.emplace_back(list.GetItemName(i));
    return names;
}

// An empty property block. Put after a class name, it makes an object file that sets no property.
const char* const kObject = "\r\n{\r\n}\r\n";

class FrameList : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Ground textures name their surface type, "Generic" by default, and their damage type.
        Put("Data/Surfaces/Generic.STY", std::string("CSurfaceType") + kObject);
        Put("Data/Surfaces/Lava.STY", std::string("CSurfaceType") + kObject);
        Put("Data/DamageTypes/Fire.txt", std::string("CDamageTypeDefinition") + kObject);
        GetSurfaceTypeList().SetFolder("Surface Types", "Surfaces", 0);
        GetDamageTypeList().SetFolder("Damage Types", "DamageTypes", 0);
    }
};

}  // namespace

// At depth 24 only the .frm24 file counts, and the leading hyphen of its file name is not part of
// the item name. Once TGA files exist they alone give the names, whatever the case of their
// extension. They may be empty, since only their names are read here.
TEST_F(FrameList, NamesComeFromTgaFilesOrElseFromTheCacheOfTheDepth)
{
    ScopedScreenDepth screen(24);
    CFrameList&       list = GetFrameList();
    Put("Data/Cache/Resources/Interface/-Cursor.frm24", RecordOf(2, 2, 24, 1));
    Put("Data/Cache/Resources/Interface/-Cursor.frm16", RecordOf(2, 2, 16, 1));
    Put("Data/Cache/Resources/Interface/Arrow.frm16", RecordOf(2, 2, 16, 1));
    list.Refresh();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"Interface/Cursor"}));

    Put("Data/Resources/Interface/Cursor.TGA", "");
    Put("Data/Resources/Interface/hand.tga", "");
    list.Refresh();
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"Interface/Cursor", "Interface/hand"}));
    CStr source;
    // The path is built from folder, name and extension; no such file has been written.
    list.GetItemSourceFile(0, source);
    EXPECT_STREQ(source.GetCString(), "Resources/Interface/Cursor.txt");
}

// Axe is entry 0 and Bow entry 1, so index 2 is the first one past the end and kNoIndex is far
// past it; both answer with Axe. Bow has a name but no cache file at first, so it stays a valid
// index that gives null.
TEST_F(FrameList, FramesLoadOnFirstUseFromTheCacheAndPastTheEndMeansTheFirst)
{
    ScopedScreenDepth screen(16);
    CFrameList&       list = GetFrameList();
    Put("Data/Resources/Icons/Axe.tga", "");
    Put("Data/Resources/Icons/Bow.tga", "");
    Put("Data/Cache/Resources/Icons/Axe.frm16", RecordOf(3, 2, 16, 4));
    list.Refresh();
    ASSERT_EQ(list.GetCount(), 2u);

    CFrame* axe = list.GetAt(0);
    ASSERT_NE(axe, nullptr);
    EXPECT_TRUE(axe->IsKindOf(CStandAloneFrame::GetStaticClassInfo()));
    EXPECT_EQ(static_cast<CStandAloneFrame*>(axe)->GetBlitType(), GetNormalBlitType());
    EXPECT_EQ(axe->GetWidth(), 3u);
    EXPECT_EQ(list.GetAt(0), axe);
    EXPECT_EQ(list.GetAt(2), axe);
    EXPECT_EQ(list.GetAt(list.FindIndexByName("Icons/Sword", kNoIndex)), axe);
    EXPECT_EQ(list.FindIndexByName("icons/BOW", kNoIndex), 1u);
    EXPECT_EQ(list.GetAt(1), nullptr);  // no frame file: missing every time
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_FALSE(list.IsItemLoaded(1));

    // A property file decides the class and its values.
    Put("Data/Resources/Icons/Bow.txt", "CStandAloneFrame\r\n{\r\n\tBlit Type=Blend Black Bias\r\n}\r\n");
    // No Refresh is needed: the failed loads above were not kept, so the next GetAt tries again
    // and finds both new files.
    Put("Data/Cache/Resources/Icons/Bow.frm16", RecordOf(1, 1, 16, 5));
    CFrame* bow = list.GetAt(1);
    ASSERT_NE(bow, nullptr);
    EXPECT_TRUE(static_cast<CStandAloneFrame*>(bow)->IsBlackBias());
    // Unloading first makes the loaded state checked below the work of PreloadAll alone.
    list.UnloadAll();
    list.PreloadAll();
    EXPECT_TRUE(list.IsItemLoaded(0));
    EXPECT_TRUE(list.IsItemLoaded(1));

    // A property file with no frame beside it gives nothing to load, so even entry 0 is null.
    Put("Data/Resources/Empty/Nothing.txt", "");
    list.SetFolder(nullptr, "Resources|Empty", 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
    // Puts the shared list back on its own folder for the tests that run after this one.
    list.SetFolder("Frames", "Resources", 0);
}

TEST_F(FrameList, PreviewsDrawWithTheFramesOwnBlitType)
{
    ScopedScreenDepth screen(16);
    CFrameList&       list = GetFrameList();
    Put("Data/Resources/Sky.tga", "");
    Put("Data/Cache/Resources/Sky.frm16", RecordOf(2, 2, 16, 7));
    list.Refresh();
    // The factory hands over a new preview, which the caller deletes; the frame inside stays the
    // list's.
    std::unique_ptr<CResourcePreview> preview(CFrameList::GetPreviewFactory()(&list, 0));
    EXPECT_EQ(preview->GetList(), &list);
    EXPECT_EQ(preview->GetIndex(), 0u);
    RECT rect;
    preview->GetRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 2);

    CFrame canvas;
    canvas.Create(4, 4, 16);
    // Drawn at 1,1, the 2 by 2 frame covers canvas pixels 1 to 2 both ways, so canvas pixel 2,2
    // must equal frame pixel 1,1.
    const POINT at{1, 1};
    preview->Draw(&canvas, &at);
    EXPECT_EQ(PixelBytes(canvas, 1, 1), PixelBytes(*list.GetAt(0), 0, 0));  // "Normal": copied as it is
    EXPECT_EQ(PixelBytes(canvas, 2, 2), PixelBytes(*list.GetAt(0), 1, 1));

    CFramePreview empty(nullptr);
    empty.Draw(&canvas, &at);
    // rect still holds the first preview's rectangle, so a right edge of 0 shows that it was
    // overwritten.
    empty.GetRect(&rect);
    EXPECT_EQ(rect.right, 0);
}

TEST_F(FrameList, GroundTexturesCarryDamageAndSurface)
{
    ScopedScreenDepth screen(16);
    SetUpTextureLists();
    CFrameList& textures = GetGroundTextureList();
    Put("Data/Textures/Grass.tga", "");
    Put("Data/Textures/Lava.tga", "");
    Put("Data/Textures/Lava.txt",
        "CGroundTextureFrame\r\n{\r\n\tDamage=20000\r\n\tDamage Type=Fire\r\n\tSurface Type=Lava\r\n}\r\n");
    Put("Data/Cache/Textures/Grass.frm16", RecordOf(4, 4, 16, 1));
    Put("Data/Cache/Textures/Lava.frm16", RecordOf(4, 4, 16, 2));
    ASSERT_EQ(NamesOf(textures), (std::vector<std::string>{"Grass", "Lava"}));

    // Grass has no property file, so the list's item class is made and its properties keep their
    // defaults.
    auto* grass = dynamic_cast<CGroundTextureFrame*>(textures.GetAt(0));
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->GetDamage(), 0.0f);
    EXPECT_STREQ(GetSurfaceTypeList().GetItemName(grass->GetSurfaceType()), "Generic");

    auto* lava = dynamic_cast<CGroundTextureFrame*>(textures.GetAt(1));
    ASSERT_NE(lava, nullptr);
    EXPECT_EQ(lava->GetDamage(), 10000.0f);  // limited to the property's range
    EXPECT_STREQ(GetDamageTypeList().GetItemName(lava->GetDamageType()), "Fire");
    EXPECT_STREQ(GetSurfaceTypeList().GetItemName(lava->GetSurfaceType()), "Lava");

    // User-interface textures are stand-alone frames.
    Put("Data/Interface/Textures/Panel.tga", "");
    Put("Data/Cache/Interface/Textures/Panel.frm16", RecordOf(2, 2, 16, 3));
    CFrame* panel = GetInterfaceTextureList().GetAt(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsKindOf(CStandAloneFrame::GetStaticClassInfo()));
}
