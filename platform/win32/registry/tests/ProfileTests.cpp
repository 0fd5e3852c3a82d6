#include "platform/win32/registry/Profile.h"
#include "platform/win32/system/LastError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh folder that is also the current folder and the Windows folder's parent.
class Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/profile-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directory(m_root / "Windows");
        SetWindowsFolder((m_root / "Windows").c_str());
        m_oldCwd = fs::current_path();
        fs::current_path(m_root);
    }
    void TearDown() override
    {
        fs::current_path(m_oldCwd);
        SetWindowsFolder(nullptr);
        std::error_code ignored;
        fs::permissions(m_root / "ro.ini", fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }

    void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Get(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Read(const char* section, const char* key, const char* def = "dflt", const char* file = ".\\t.ini")
    {
        char out[256];
        const DWORD n = GetPrivateProfileStringA(section, key, def, out, sizeof out, file);
        return std::string(out, n);
    }

    fs::path m_root;
    fs::path m_oldCwd;
};

TEST_F(Profile, ReadsValuesWithWindowsMatchingRules)
{
    Put("t.ini",
        "top=before any section\r\n"
        "; comment=not a key\r\n"
        "[Options]\r\n"
        "  Screen Width =  800  \r\n"
        "Quoted=\"  spaced  \"\n"
        "Single='x'\r"
        "Half=\"open\n"
        "Twice=first\r\n"
        "twice=second\r\n"
        "bare line\r\n"
        "=nameless\r\n"
        "[ Net Game ]\r\n"
        "Player Name=Ayla\r\n"
        "[options]\r\n"
        "Late=from the second header\r\n");
    const struct { const char* section; const char* key; const char* def; const char* expected; } cases[] = {
        {"Options", "Screen Width", "x", "800"},
        {"OPTIONS", "screen width", "x", "800"},
        {"  Options ", " Screen Width\t", "x", "800"},
        {"Options", "Quoted", "x", "  spaced  "},
        {"Options", "Single", "x", "x"},
        {"Options", "Half", "x", "\"open"},
        {"Options", "Twice", "x", "first"},
        {"Net Game", "Player Name", "x", "Ayla"},
        {"Options", "Late", "x", "x"},            // only the first section of a name is read
        {"Options", "bare line", "x", "x"},       // a line without "=" is no key
        {"Options", "", "x", "x"},
        {"Options", "top", "x", "x"},
        {"Options", "; comment", "x", "x"},
        {"Missing", "Screen Width", "def  ", "def"},  // the default loses trailing blanks
        {"Options", "Missing", nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(Read("Options", "Screen Width", "none", ".\\missing.ini"), "none");
}

TEST_F(Profile, CutsValuesToTheBuffer)
{
    Put("t.ini", "[s]\r\nk=abcdef\r\n");
    char out[8] = "zzzzzzz";
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", out, 4, ".\\t.ini"), 3u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", out, 1, ".\\t.ini"), 0u);
    EXPECT_STREQ(out, "");
    out[0] = 'z';
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", out, 0, ".\\t.ini"), 0u);
    EXPECT_EQ(out[0], 'z');
    EXPECT_EQ(GetPrivateProfileStringA("s", "none", "defaultvalue", out, 5, ".\\t.ini"), 4u);
    EXPECT_STREQ(out, "defa");
    char same[8] = "mine  ";  // the caller's buffer may hold the default itself
    EXPECT_EQ(GetPrivateProfileStringA("s", "none", same, same, sizeof same, ".\\t.ini"), 4u);
    EXPECT_STREQ(same, "mine");
}

TEST_F(Profile, EnumeratesSectionsAndKeys)
{
    Put("t.ini", "[One]\r\na=1\r\nB=2\r\n[two]\r\n[ONE]\r\nc=3\r\n");
    EXPECT_EQ(Read(nullptr, nullptr), std::string("One\0two\0", 8));
    EXPECT_EQ(Read(nullptr, "ignored"), std::string("One\0two\0", 8));
    EXPECT_EQ(Read("one", nullptr), std::string("a\0B\0", 4));
    EXPECT_EQ(Read("two", nullptr), "dflt");  // a section without keys gives the default
    EXPECT_EQ(Read("none", nullptr), "dflt");

    char out[16];
    std::fill(std::begin(out), std::end(out), 'z');
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", out, 9, ".\\t.ini"), 8u);  // fits exactly
    EXPECT_EQ(std::string(out, 9), std::string("One\0two\0\0", 9));
    std::fill(std::begin(out), std::end(out), 'z');
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", out, 7, ".\\t.ini"), 5u);  // cut
    EXPECT_EQ(std::string(out, 7), std::string("One\0t\0\0", 7));
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", out, 2, ".\\t.ini"), 0u);
    EXPECT_EQ(std::string(out, 2), std::string("\0\0", 2));
}

TEST_F(Profile, ReadsIntegers)
{
    Put("t.ini", "[s]\r\ndec=42\r\nneg=-800\r\nhex=0x1F\r\ntail= 12abc\r\nempty=\r\nquoted=\"7\"\r\nword=abc\r\n");
    const struct { const char* key; int expected; } cases[] = {
        {"dec", 42}, {"neg", -800}, {"hex", 31}, {"tail", 12}, {"empty", 5}, {"quoted", 7}, {"word", 0}, {"missing", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("s", c.key, 5, ".\\t.ini")), c.expected) << c.key;
}

TEST_F(Profile, WritesKeepEveryUntouchedLine)
{
    Put("t.ini", "; settings\n[Options]\nWidth = 640\n; keep me\n\n[Other]\nx=1\n");
    EXPECT_TRUE(WritePrivateProfileStringA("options", "WIDTH", "800", ".\\t.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("Options", "Height", "600", ".\\t.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("New", "k", "v", ".\\t.ini"));
    EXPECT_EQ(Get("t.ini"),
              "; settings\r\n[Options]\r\nWidth=800\r\n; keep me\r\nHeight=600\r\n\r\n[Other]\r\nx=1\r\n"
              "\r\n[New]\r\nk=v\r\n");

    EXPECT_TRUE(WritePrivateProfileStringA("Options", "width", nullptr, ".\\t.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("OTHER", nullptr, nullptr, ".\\t.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("Options", "not there", nullptr, ".\\t.ini"));
    EXPECT_EQ(Get("t.ini"), "; settings\r\n[Options]\r\n; keep me\r\nHeight=600\r\n\r\n[New]\r\nk=v\r\n");
}

TEST_F(Profile, PlacesFilesAndRefusesWhatWindowsRefuses)
{
    EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", "Game.ini"));  // no folder: the Windows folder
    EXPECT_EQ(Get(m_root / "Windows" / "Game.ini"), "[s]\r\nk=v\r\n");
    EXPECT_FALSE(fs::exists(m_root / "Game.ini"));
    EXPECT_EQ(Read("s", "k", "", "GAME.INI"), "v");  // names match without regard to case

    fs::create_directory("Sub");
    Put("Sub/Mixed.Ini", "[s]\r\nk=mixed\r\n");
    EXPECT_EQ(Read("s", "k", "", ".\\sub/MIXED.ini"), "mixed");

    EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", (m_root / "abs.ini").c_str()));
    EXPECT_EQ(Get(m_root / "abs.ini"), "[s]\r\nk=v\r\n");

    Put("ro.ini", "[s]\r\nk=old\r\n");
    fs::permissions("ro.ini", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "new", ".\\ro.ini"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Get("ro.ini"), "[s]\r\nk=old\r\n");

    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", ".\\no folder\\t.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Profile, SectionsKeepDuplicateKeys)
{
    const char lines[] = "NUL=C:\\old.exe\0NUL=C:\\older.exe\0C:\\new.exe=C:\\tmp.exe\0";
    EXPECT_TRUE(WritePrivateProfileSectionA("rename", lines, ".\\t.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("Other", "k", "v", ".\\t.ini"));
    EXPECT_TRUE(WritePrivateProfileSectionA("Rename", "NUL=a\0NUL = b\0bare\0", ".\\t.ini"));
    EXPECT_EQ(Get("t.ini"), "[rename]\r\nNUL=a\r\nNUL = b\r\nbare\r\n\r\n[Other]\r\nk=v\r\n");

    char out[64];
    EXPECT_EQ(GetPrivateProfileSectionA("RENAME", out, sizeof out, ".\\t.ini"), 17u);
    EXPECT_EQ(std::string(out, 18), std::string("NUL=a\0NUL=b\0bare\0\0", 18));
    EXPECT_EQ(GetPrivateProfileSectionA("rename", out, 9, ".\\t.ini"), 7u);
    EXPECT_EQ(std::string(out, 9), std::string("NUL=a\0N\0\0", 9));
    EXPECT_EQ(GetPrivateProfileSectionA("none", out, sizeof out, ".\\t.ini"), 0u);
    EXPECT_EQ(std::string(out, 2), std::string("\0\0", 2));

    EXPECT_TRUE(WritePrivateProfileSectionA("rename", nullptr, ".\\t.ini"));
    EXPECT_EQ(Get("t.ini"), "[Other]\r\nk=v\r\n");
}

TEST_F(Profile, WindowsFolderIsSetOrComesFromTheEnvironment)
{
    char out[512];
    UINT n = GetWindowsDirectoryA(out, sizeof out);
    EXPECT_EQ(std::string(out, n), (m_root / "Windows").string());
    EXPECT_EQ(GetWindowsDirectoryA(out, n), n + 1);  // too small: the size needed

    SetWindowsFolder(nullptr);
    ::setenv("PLATFORM_WINDOWS_DIR", (m_root / "FromEnv/").c_str(), 1);
    n = GetWindowsDirectoryA(out, sizeof out);
    ::unsetenv("PLATFORM_WINDOWS_DIR");
    EXPECT_EQ(std::string(out, n), (m_root / "FromEnv").string());
}

}  // namespace
