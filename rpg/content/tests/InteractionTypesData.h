#pragma once
// A fixture for tests of interaction specifiers: a fresh data folder (DataFolderTest) whose
// interaction type list holds the types the code names ("GetCloseThenTrigger",
// "GetCloseThenPickUp", "GetCloseThenTriggerAndFight", all with default switches) and any the
// test adds with PutType. Afterwards the list is pointed at the folder again, so that it forgets
// this test's files.

#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/core/tests/DataFolderTest.h"

#include <filesystem>
#include <fstream>
#include <string>

class InteractionTypesTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        for (const char* type : {"GetCloseThenTrigger", "GetCloseThenPickUp", "GetCloseThenTriggerAndFight"})
            PutType(type, "");
    }
    void TearDown() override
    {
        DataFolderTest::TearDown();
        SetUpInteractionSpecifierTypeList();
    }

    // Writes a type with the given body lines ("Fight When Close=1\n" ...); the list rescans.
    static void PutType(const std::string& name, const std::string& body)
    {
        const std::filesystem::path file =
            std::filesystem::path("Data/Resources/Interaction Types") / (name + ".InteractionType");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "CAIInteractionSpecifierType\n{\n" << body << "}\n";
        SetUpInteractionSpecifierTypeList();
    }
    static std::uint32_t TypeIndex(const char* name)
    {
        return GetInteractionSpecifierTypeList().FindIndexByName(name, 0);
    }
};
