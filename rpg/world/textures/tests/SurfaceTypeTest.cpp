/*
 * Checks that the surface-type list is filled from the .STY files of its folder, and that an item
 * which requests itself while loading ends the process with a message. The probe class makes that
 * request from OnLoaded, and its test file names itself as the next item.
 */
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/world/textures/SurfaceType.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// A surface type whose file names a surface type that it asks the list for while it loads.
class CSurfaceLoopProbe : public CSurfaceType {
    DECLARE_CLASS_INFO(CSurfaceLoopProbe)

public:
    ~CSurfaceLoopProbe() override { DestroyOwnFields(); }
    // Runs as part of loading this item, so a GetAt for the same index re-enters the list before
    // the first load has finished.
    void OnLoaded(CLoadContext*) override { GetSurfaceTypeList().GetAt(m_nNext); }

    std::uint32_t m_nNext = 0;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CSurfaceLoopProbe, CSurfaceType, 1.0f)

void CSurfaceLoopProbe::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CVirtualArrayItemProperty("Next", MemberOffset(&CSurfaceLoopProbe::m_nNext), 4, 0,
                                                   &GetSurfaceTypeList(), nullptr, nullptr));
}

using SurfaceTypes = DataFolderTest;

TEST_F(SurfaceTypes, LoadFromTheirFolderAndAFileThatNeedsItselfEndsTheGame)
{
    Put("Data/Surface Types/Generic.STY", "CSurfaceType\r\n{\r\n}\r\n");
    Put("Data/Surface Types/Stone.STY", "CSurfaceType\r\n{\r\n}\r\n");
    Put("Data/Surface Types/Quicksand.STY", "CSurfaceLoopProbe\r\n{\r\n\tNext=Quicksand\r\n}\r\n");
    Put("Data/Surface Types/Notes.txt", "not a surface type");
    SetUpSurfaceTypeList();
    CNamedResourceList<CSurfaceType>& list = GetSurfaceTypeList();
    // The three .STY files count and Notes.txt does not. Quicksand is counted without ending the
    // process; only the GetAt below does that.
    ASSERT_EQ(list.GetCount(), 3u);
    const std::uint32_t stone = list.FindIndexByName("Stone", 0);
    ASSERT_NE(list.GetAt(stone), nullptr);
    // Index 0 is a valid item as well, so the name confirms that the search really found Stone.
    EXPECT_STREQ(list.GetItemName(stone), "Stone");

    ResetMessageBoxRecord();
    const std::uint32_t loop = list.FindIndexByName("Quicksand", 0);
    EXPECT_EQ(CatchProcessExit([&] { list.GetAt(loop); }), static_cast<UINT>(-1));
    // rfind with position 0 tests only how the message begins; whatever follows is left open.
    EXPECT_EQ(LastMessageBox().text.rfind("Got stuck in an infinite loop while trying to load ", 0), 0u);
    // The list is shared by the whole process, so it is pointed away from this test's folder.
    list.SetFolder("Surface Types", "Nowhere", 0);
}
