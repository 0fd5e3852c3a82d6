/*
 * Drives the registry functions through their Win32 signatures against a store kept in a temporary
 * folder, and checks return codes, sizes, types and, in places, the text written to disk. The
 * fixture points the registry at that folder before a test body runs, and its helpers create keys,
 * set strings and read a root's file back. The tests run as sequences: a later check often relies
 * on keys, values or deletions made earlier in the same body. The last test skips handles and
 * files and works on the store object and its text form directly.
 */
#include "platform/win32/registry/Registry.h"
#include "platform/win32/registry/RegistryStore.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// GoogleTest builds a new fixture object for each test, so every body has its own m_folder,
// constructed before SetUp runs and destroyed after the body ends.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFolder(m_folder.Path() + "/reg"); }

    // Returns an open handle that the caller must close. The check is an EXPECT, so a failed call
    // is reported and the test goes on. The root may also be an ordinary open key, which makes the
    // path relative to it.
    HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // The size passed counts the terminating zero, so "abcdef" is set as 7 bytes. The size checks
    // in the tests depend on this.
    void SetString(HKEY key, const char* name, const char* text)
    {
        EXPECT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>(std::strlen(text) + 1)),
                  ERROR_SUCCESS);
    }
    // Returns the whole file of one root as text. A file that cannot be opened gives an empty
    // string, so a search in it finds nothing and the calling check fails.
    std::string FileText(const char* root)
    {
        std::ifstream in(m_folder.Path() + "/reg/" + root + ".reg");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempFolder m_folder;
};

TEST_F(Registry, ValuesPersistAndKeyNamesFoldCase)
{
    DWORD disposition = 0;
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Marrick\\Varnhold", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    SetString(key, "InstallPath", "/games/varnhold/");
    const DWORD level = 7;
    EXPECT_EQ(RegSetValueExA(key, "Level", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&level), 4), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // ASSERT rather than EXPECT, because everything below would otherwise work on the handle
    // closed just above.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\MARRICK\\varnhold", 0, KEY_READ, &key), ERROR_SUCCESS);
    char text[64];
    DWORD type = 0, size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(key, "installpath", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text, "/games/varnhold/");
    EXPECT_EQ(size, 17u);
    DWORD read = 0;
    // The size is both input and output: the previous query left 17 in it, so it must be set to
    // the new buffer's capacity first.
    size = sizeof read;
    ASSERT_EQ(RegQueryValueExA(key, "Level", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(read, 7u);
    RegCloseKey(key);

    // The other roots are separate stores.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Marrick", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // The file holds the path as spelled at creation, even though the key has since been opened
    // under another spelling.
    EXPECT_NE(FileText("HKEY_LOCAL_MACHINE").find("key :SOFTWARE\\Marrick\\Varnhold\n"), std::string::npos);

    // User profiles live under a root of their own.
    RegCloseKey(Create(HKEY_USERS, "S-1-5-21-1001\\Software\\Marrick"));
    char profile[32];
    DWORD length = sizeof profile;
    // Enumeration yields direct subkeys only, so the three-part path created above shows up as its
    // first part alone.
    ASSERT_EQ(RegEnumKeyExA(HKEY_USERS, 0, profile, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(profile, "S-1-5-21-1001");
    EXPECT_NE(FileText("HKEY_USERS").find("key :S-1-5-21-1001\\Software\\Marrick\n"), std::string::npos);
}

TEST_F(Registry, QuerySizesAndShortBuffers)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
    SetString(key, "Name", "abcdef");
    // A string set without its zero is read back terminated, its size counting the zero.
    EXPECT_EQ(RegSetValueExA(key, "Bare", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("xyz"), 3), ERROR_SUCCESS);

    DWORD size = 0, type = 0;
    // With no data buffer the query succeeds and just reports the size needed, here six characters
    // plus the zero.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    char small[4] = {'!', '!', '!', '!'};
    size = sizeof small;
    // Four bytes cannot hold seven, so the call fails and replaces the 4 in size with the 7 a
    // retry would need.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);

    char bare[8];
    size = sizeof bare;
    EXPECT_EQ(RegQueryValueExA(key, "Bare", nullptr, &type, reinterpret_cast<BYTE*>(bare), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(bare, "xyz");

    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    const BYTE three[3] = {1, 2, 3};
    // A REG_DWORD must be exactly four bytes, so three are refused.
    EXPECT_EQ(RegSetValueExA(key, "Odd", 0, REG_DWORD, three, 3), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(Registry, BinaryValuesKeepEveryByte)
{
    HKEY key = Create(HKEY_CLASSES_ROOT, ".qvd");
    // Space, percent, colon and newline also occur as syntax in the store's text form, so they
    // must survive being written as data, as must the zero and 0xFF.
    const BYTE blob[] = {0, ' ', '%', ':', '\n', 0xFF, 'a'};
    ASSERT_EQ(RegSetValueExA(key, "", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".QVD", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE back[16] = {};
    DWORD size = sizeof back, type = 0;
    // A null name here and the empty name used when setting refer to the same value, the key's
    // default one.
    ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, sizeof blob);
    EXPECT_EQ(std::memcmp(back, blob, sizeof blob), 0);
    RegCloseKey(key);
}

TEST_F(Registry, EnumerationDeletionAndAccess)
{
    HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Vendor");
    // The names are given out of order on purpose, and "Beta\\Inner" brings the intermediate key
    // Beta into being as well.
    for (const char* name : {"zeta", "Alpha", "alpha b", "Beta\\Inner"})
        RegCloseKey(Create(parent, name));
    SetString(parent, "Second", "2");
    SetString(parent, "First", "1");
    SetString(parent, "Second", "two");   // replaces, keeps its place

    std::vector<std::string> keys;
    char name[32];
    for (DWORD i = 0;; ++i) {
        // Reset on each pass, because the call overwrites it with the length of the name found,
        // not counting the zero.
        DWORD length = sizeof name;
        const LSTATUS status = RegEnumKeyExA(parent, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(length, std::strlen(name));
        keys.push_back(name);
    }
    // Sorted without regard to case: plain byte order would put "Beta" before "alpha b". Inner is
    // absent because it is not a direct subkey.
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "alpha b", "Beta", "zeta"}));
    // "Alpha" needs six characters with its zero, so three are too few.
    DWORD tiny = 3;
    EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    std::vector<std::string> values;
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name, type = 0;
        BYTE data[8];
        DWORD size = sizeof data;
        const LSTATUS status = RegEnumValueA(parent, i, name, &length, nullptr, &type, data, &size);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        values.push_back(std::string(name) + "=" + reinterpret_cast<char*>(data));
    }
    // Values, unlike subkeys, come in the order they were first set, not sorted.
    EXPECT_EQ(values, (std::vector<std::string>{"Second=two", "First=1"}));

    EXPECT_EQ(RegDeleteKeyA(parent, "Beta"), ERROR_ACCESS_DENIED);   // has a subkey
    // The subkey has to go first; only then can Beta be deleted, here under another spelling.
    EXPECT_EQ(RegDeleteKeyA(parent, "Beta\\Inner"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "BETA"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "Beta"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(parent, "first"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(parent, "First"), ERROR_FILE_NOT_FOUND);

    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vendor", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    // The rights asked for at opening decide: this handle has only KEY_READ, while parent, open on
    // the same key, can still write.
    EXPECT_EQ(RegSetValueExA(readOnly, "X", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);

    // A handle to a key deleted behind its back fails instead of resurrecting it.
    HKEY doomed = Create(parent, "Doomed");
    EXPECT_EQ(RegDeleteKeyA(parent, "Doomed"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(doomed, "X", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_KEY_DELETED);
    HKEY below = nullptr;
    EXPECT_EQ(RegCreateKeyExA(doomed, "Below", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
              ERROR_KEY_DELETED);
    // An empty path names the handle's own key, and even that cannot be reopened once deleted.
    EXPECT_EQ(RegOpenKeyExA(doomed, "", 0, KEY_READ, &below), ERROR_KEY_DELETED);
    // The deleted key is reported ahead of the missing value, which would give
    // ERROR_FILE_NOT_FOUND on a living key.
    EXPECT_EQ(RegQueryValueExA(doomed, "X", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyA(doomed, "Below"), ERROR_KEY_DELETED);
    // Looked up by name from a living parent, the key is simply absent, which also shows that the
    // failed calls above did not bring it back.
    EXPECT_EQ(RegOpenKeyExA(parent, "Doomed", 0, KEY_READ, &below), ERROR_FILE_NOT_FOUND);
    RegCloseKey(doomed);
    RegCloseKey(parent);
}

TEST_F(Registry, ALeftoverTemporaryFileOrDamagedLineLeavesTheStoreReadable)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "A");
    SetString(key, "v", "kept");
    RegCloseKey(key);
    // A crash between writing the temporary file and renaming it leaves the old store whole.
    std::ofstream(m_folder.Path() + "/reg/HKEY_LOCAL_MACHINE.reg.tmp999") << "win32-registry 1\nkey :A\nval";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next registry call.
    std::ofstream(m_folder.Path() + "/reg/HKEY_LOCAL_MACHINE.reg", std::ios::app) << "value :w 1 :%Z\ngarbage\n";
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "a", 0, KEY_READ, &key), ERROR_SUCCESS);
    char text[16];
    DWORD size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "kept");
    // The value with the damaged data is dropped whole rather than kept in part, while "v", which
    // stands before it, stays readable.
    EXPECT_EQ(RegQueryValueExA(key, "w", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(RegistryStoreText, RoundTripsNamesAndData)
{
    RegistryStore store;
    bool created = false;
    // The reference points into the store, so the values pushed through it below are part of what
    // Serialize writes.
    RegistryKey& key = store.Create("Key With Space\\%sub", &created);
    EXPECT_TRUE(created);
    // These two cover the edge cases: an empty name, data with a space and a trailing zero, a name
    // with a space, and data of no bytes at all.
    key.values.push_back({"", REG_SZ, {'a', ' ', 0}});
    key.values.push_back({"na me", REG_BINARY, {}});
    RegistryStore copy;
    copy.Parse(store.Serialize());
    // Comparing the two texts covers the values too, which the lookups below do not inspect.
    EXPECT_EQ(copy.Serialize(), store.Serialize());
    ASSERT_NE(copy.Find("KEY WITH SPACE\\%SUB"), nullptr);
    EXPECT_NE(copy.Find("key with space"), nullptr);
    // The empty path stands for the root, whose only direct subkey is the parent that Create made
    // on the way to "%sub".
    EXPECT_EQ(copy.Subkeys(""), std::vector<std::string>{"Key With Space"});
}

} // namespace
