/*
 * Checks the registry side of setup in the fixture's own registry: giving image types back,
 * removing the product's keys, and reading strings. Each test writes the state it needs, calls one
 * of the functions and looks at what remains, both for what had to go and for neighbours that had
 * to stay. ReadRegistryString() answers an empty string for a missing value as well, so
 * KeyExists() and ValueExists() tell absence from emptiness.
 */
#include "SetupFixture.h"

#include "setup/RegistryEntries.h"

namespace setup_test {
namespace {

constexpr const char* kFileExts = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

using RegistryEntriesTest = SetupFixture;

bool KeyExists(HKEY root, const std::string& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// Null buffers ask only whether the value is there, whatever its type or length. A missing key
// counts as a missing value.
bool ValueExists(HKEY root, const std::string& key, const char* value)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    const bool found = RegQueryValueExA(opened, value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(opened);
    return found;
}

TEST_F(RegistryEntriesTest, GivesImageTypesBackToTheirPrograms)
{
    struct Case {
        const char* type;
        const char* application;  // null: no value
        const char* saved;        // the value kept aside at installation
        const char* after;        // null: no value left
    };
    // One row for each outcome: another program's entry is left alone, ours is replaced by the
    // saved one, ours without a saved one is deleted, and a saved one without an entry is not
    // brought back.
    const Case cases[] = {
        {".jpg", "C:\\Viewer\\view.exe", nullptr, "C:\\Viewer\\view.exe"},
        {".jpeg", "C:\\Lumivane\\Pctrx5.exe", "C:\\Paint\\paint.exe", "C:\\Paint\\paint.exe"},
        {".png", "C:\\Lumivane\\Pctrx5.exe", nullptr, nullptr},
        {".tga", nullptr, "left", nullptr},
    };
    for (const Case& test : cases) {
        const std::string key = std::string(kFileExts) + "\\" + test.type;
        if (test.application)
            WriteRegistryString(HKEY_CURRENT_USER, key.c_str(), "Application", test.application);
        if (test.saved)
            WriteRegistryString(HKEY_CURRENT_USER, key.c_str(), "PctrxOld", test.saved);
    }
    RestoreImageAssociations();
    for (const Case& test : cases) {
        const std::string key = std::string(kFileExts) + "\\" + test.type;
        EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, key.c_str(), "Application"), test.after ? test.after : "")
            << test.type;
        // The comparison above cannot tell a deleted value from one left empty, which matters for
        // .png and .tga.
        EXPECT_EQ(ValueExists(HKEY_CURRENT_USER, key, "Application"), test.after != nullptr) << test.type;
    }
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, std::string(kFileExts) + "\\.jpeg", "PctrxOld"));
    // Two types changed, .jpeg and .png, yet the shell is told once for the whole pass.
    EXPECT_EQ(ShellChangeNotifications().size(), 1u);

    // Nothing of the product left: nothing changes, nobody is told.
    ClearShellChangeNotifications();
    RestoreImageAssociations();
    EXPECT_TRUE(ShellChangeNotifications().empty());
}

TEST_F(RegistryEntriesTest, RemovesOnlyTheProductsKeys)
{
    SetupState::installFolder = "C:\\Apps\\Pictorex-QL 5";
    WriteProductEntries();
    // A key with subkeys, here two levels down, shows that the product's key is removed as a whole
    // tree.
    WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lumivane\\Pictorex-QL v.5\\Settings\\Deep", "x", "1");
    // A null name writes the key's default value.
    WriteRegistryString(HKEY_CLASSES_ROOT, "PX5.Document\\shell\\open", nullptr, "open");
    WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", "a", "b");
    // The test did not write this value itself, so it proves that WriteProductEntries() did and
    // that the later check for its absence means something.
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE,
                                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pictorex-QL 5", "Publisher"),
              "Lumivane Software");

    // Another product of the maker keeps the maker's key; so in each user profile.
    WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lumivane\\Other Product", "Path", "C:\\Other");
    // Profile 1001 holds this product alone and loses the maker's key with it; profile 1002 also
    // holds another product and keeps it.
    WriteRegistryString(HKEY_USERS, "S-1-5-21-1001\\Software\\Lumivane\\Pictorex-QL v.5", "Tool", "1");
    WriteRegistryString(HKEY_USERS, "S-1-5-21-1002\\Software\\Lumivane\\Pictorex-QL v.5", "Tool", "2");
    WriteRegistryString(HKEY_USERS, "S-1-5-21-1002\\Software\\Lumivane\\Other Product", "Tool", "3");
    RemoveProductKeys("Lumivane", "Pictorex-QL v.5", "Pictorex-QL 5", "Pctrx5.exe");
    EXPECT_FALSE(KeyExists(HKEY_USERS, "S-1-5-21-1001\\Software\\Lumivane"));
    // The clean-up upwards stops at the maker's key, even when nothing else is left below
    // "Software".
    EXPECT_TRUE(KeyExists(HKEY_USERS, "S-1-5-21-1001\\Software"));
    EXPECT_FALSE(KeyExists(HKEY_USERS, "S-1-5-21-1002\\Software\\Lumivane\\Pictorex-QL v.5"));
    EXPECT_TRUE(KeyExists(HKEY_USERS, "S-1-5-21-1002\\Software\\Lumivane\\Other Product"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lumivane\\Pictorex-QL v.5"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lumivane\\Other Product"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "PX5.Document"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pictorex-QL 5"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Pctrx5.exe"));

    // Alone, the maker's key goes too.
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lumivane\\Other Product");
    // The product's own keys are already gone, so this call must cope with their absence and still
    // remove the maker's key, now empty.
    RemoveProductKeys("Lumivane", "Pictorex-QL v.5", "Pictorex-QL 5", "Pctrx5.exe");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lumivane"));
}

TEST_F(RegistryEntriesTest, ReadsTerminatedStringsOfBoundedLength)
{
    // With its terminator the first string takes 260 bytes and the second 261. The longer one is
    // answered as empty, not cut to 259 characters, so a caller never gets part of a path.
    const std::string fits(259, 'f'), tooLong(260, 't');
    WriteRegistryString(HKEY_CURRENT_USER, "Software\\Test", "fits", fits);
    WriteRegistryString(HKEY_CURRENT_USER, "Software\\Test", "long", tooLong);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const char unterminated[3] = {'a', 'b', 'c'};
    // The length of 3 leaves out the terminator, so the reader has to end the string itself to
    // answer "abc".
    RegSetValueExA(key, "raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated), 3);
    RegCloseKey(key);
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Test", "fits"), fits);
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Test", "long"), "");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Test", "raw"), "abc");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Missing", "x"), "");
}

} // namespace
} // namespace setup_test
