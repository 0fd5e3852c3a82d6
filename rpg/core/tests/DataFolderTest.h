#pragma once
// A test fixture for code that reads game files: a fresh temporary folder (TempFolderTest) whose
// "Data" folder is the root of the virtual file system, with no archive mounted. Afterwards
// every archive is unmounted and the root is "." again, as the other tests expect it.

#include "rpg/core/files/devices/VirtualFileSystem.h"

#include "TempFolder.h"

class DataFolderTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        UnmountAll();
        MountArchives("Data", true, true);
    }
    void TearDown() override
    {
        UnmountAll();
        MountArchives(".", true, true);
        TempFolderTest::TearDown();
    }
};
