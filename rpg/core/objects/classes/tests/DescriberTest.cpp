#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/Describer.h"
#include "rpg/core/objects/classes/LegacyConverter.h"
#include "rpg/core/text/Str.h"

#include "rpg/core/tests/DataFolderTest.h"

#include <map>

namespace {

// The objects this test's callbacks answer for; other objects are left to other callbacks.
CObject g_refusedSave, g_written, g_missing, g_decided;

std::map<const CObject*, const char*>& Paths()
{
    static std::map<const CObject*, const char*> paths{
        {&g_refusedSave, "Refused.txt"}, {&g_written, "Written.txt"}, {&g_missing, "Missing.txt"}, {&g_decided, "Missing.txt"}};
    return paths;
}

bool Describe(CObject* object, CStr& path)
{
    const auto found = Paths().find(object);
    if (found == Paths().end()) return false;
    path = found->second;
    return true;
}

bool RefuseSave(CObject* object, bool& result)
{
    result = false;
    return object == &g_refusedSave;
}

bool DecideExists(CObject* object, bool& result)
{
    result = true;
    return object == &g_decided;
}

class Describers : public DataFolderTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterFileNameDescriber(&Describe);
        RegisterSaveHandler(&RefuseSave);
        RegisterExistenceChecker(&DecideExists);
    }
};

TEST_F(Describers, NoCallbackAnsweringLeavesTheObjectWithoutAFile)
{
    CObject unknown;
    CStr path;
    EXPECT_FALSE(GetObjectSourceFileName(&unknown, path));
    EXPECT_FALSE(SaveObjectToSourceFile(&unknown));
    EXPECT_TRUE(ObjectSourceFileExists(&unknown));
}

TEST_F(Describers, TheFirstCallbackThatAnswersDecides)
{
    Put("Data/Refused.txt", "old");
    Put("Data/Written.txt", "old");

    // A save handler that refuses stops the search: the file the describer names stays.
    EXPECT_FALSE(SaveObjectToSourceFile(&g_refusedSave));
    EXPECT_EQ(Get("Data/Refused.txt"), "old");

    // Without a handler, the object goes to the file the describer names.
    EXPECT_TRUE(SaveObjectToSourceFile(&g_written));
    EXPECT_NE(Get("Data/Written.txt"), "old");
    EXPECT_TRUE(ObjectSourceFileExists(&g_written));

    EXPECT_FALSE(ObjectSourceFileExists(&g_missing));
    EXPECT_TRUE(ObjectSourceFileExists(&g_decided));  // the checker's answer, not the disk's
}

// Converters link themselves at the head of the list as they are constructed.
class TestConverter : public CLegacyPropertyConverter {
public:
    explicit TestConverter(const char* name) : m_pszName(name) {}
    const char* GetConversion(CObject*, CClassInfo** newClass) override
    {
        if (newClass) *newClass = nullptr;
        GetLegacyConverterScratch().Format("OtherMap %s action", m_pszName);
        return GetLegacyConverterScratch().GetCString();
    }
    CObject* Convert(CObject* object) override { return object; }

private:
    const char* m_pszName;
};

TestConverter g_first("first");
TestConverter g_second("second");

TEST(LegacyConverters, RunFromTheLastConstructedToTheFirst)
{
    const CLegacyPropertyConverter* converter = GetLegacyConverters();
    while (converter && converter != &g_second) converter = converter->GetNext();
    ASSERT_EQ(converter, &g_second);
    EXPECT_EQ(g_second.GetNext(), &g_first);
    EXPECT_STREQ(g_second.GetConversion(nullptr, nullptr), "OtherMap second action");
}

} // namespace
