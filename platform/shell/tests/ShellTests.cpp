/*
 * Exercises the shell calls against real files in a temporary folder. Version tests build small PE
 * images in memory, write them out and read them back through the public calls, and also read this
 * program's own ELF record. The link test follows an object from creation through saving to
 * deletion, and the browser test drives the dialog with scripted steps while a callback logs what
 * it hears. A last test checks that a change notification is recorded.
 */
#include "platform/mfc/ScriptedUser.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/FolderBrowser.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/VersionInfo.h"
#include "platform/shell/VersionRecord.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

// This test program carries a version record of its own, as our programs do.
PLATFORM_VERSION_RECORD(7, 8, 9, 10);

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps CR LF as written, which the exact comparison of the link text relies on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the value's low `width` bytes in little-endian order, growing the buffer when the field
// ends past it.
void Put(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value, int width)
{
    if (bytes.size() < at + width)
        bytes.resize(at + width);
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A minimal PE file: one ".rsrc" section holding RT_VERSION / 1 / 0x409 and the block.
std::vector<std::uint8_t> MakePeFile(const std::array<std::uint8_t, kVersionRecordSize>& record, bool withVersion = true)
{
    // Headers fill the first 0x200 bytes, and fields not set below stay zero.
    std::vector<std::uint8_t> pe(0x200, 0);
    pe[0] = 'M';
    pe[1] = 'Z';
    Put(pe, 0x3C, 0x40, 4);
    Put(pe, 0x40, 0x00004550, 4);     // "PE\0\0"
    Put(pe, 0x44, 0x014C, 2);         // machine
    Put(pe, 0x46, 1, 2);              // sections
    Put(pe, 0x54, 0xE0, 2);           // optional header size
    Put(pe, 0x58, 0x10B, 2);          // PE32
    Put(pe, 0x58 + 92, 16, 4);        // data directories
    // The resource directory is entry 2, so 16 bytes into the table. Its size 0xB4 is the block's
    // offset 0x58 plus its 92 bytes.
    Put(pe, 0x58 + 96 + 16, 0x1000, 4);
    Put(pe, 0x58 + 96 + 20, 0xB4, 4);
    // The section table follows the optional header: 0x58 + 0xE0 is 0x138.
    const size_t section = 0x58 + 0xE0;
    std::memcpy(&pe[section], ".rsrc", 5);
    Put(pe, section + 8, 0xB4, 4);    // virtual size
    Put(pe, section + 12, 0x1000, 4); // address
    Put(pe, section + 16, 0x200, 4);  // raw size
    Put(pe, section + 20, 0x200, 4);  // raw offset
    // File offset 0x200 holds image address 0x1000, where the resource tree starts. Each directory
    // has one entry and takes 16 + 8 = 0x18 bytes, so the three lie at 0, 0x18 and 0x30, and the
    // data entry at 0x48.
    const size_t base = 0x200;
    Put(pe, base + 14, 1, 2);
    Put(pe, base + 16, withVersion ? 16 : 3, 4);   // RT_VERSION (or RT_ICON)
    Put(pe, base + 20, 0x80000000 | 0x18, 4);
    Put(pe, base + 0x18 + 14, 1, 2);
    Put(pe, base + 0x18 + 16, 1, 4);
    Put(pe, base + 0x18 + 20, 0x80000000 | 0x30, 4);
    Put(pe, base + 0x30 + 14, 1, 2);
    Put(pe, base + 0x30 + 16, 0x409, 4);
    // No top bit here: this word leads to the data entry and ends the descent.
    Put(pe, base + 0x30 + 20, 0x48, 4);
    // An image address, not an offset in the tree: 0x1000 + 0x58, which maps to file offset 0x258.
    Put(pe, base + 0x48, 0x1058, 4);
    Put(pe, base + 0x48 + 4, kVersionRecordSize, 4);
    // Must come before the copy, since the writes so far reach only 0x250 and the block starts at
    // 0x258. The final size also covers the section's stated raw data.
    pe.resize(base + 0x200, 0);
    std::memcpy(&pe[base + 0x58], record.data(), record.size());
    return pe;
}

// One file image and the version words expected from it; an `ms` of 0 marks a file that must give
// none.
struct VersionCase {
    const char*               name;
    std::vector<std::uint8_t> bytes;
    DWORD                     ms, ls;  // 0, 0: no version
};

// Goes through the three calls in the order a Windows program uses them: size, copy, query. A
// failure at any step gives nullopt, so the cases don't tell which step refused the file.
std::optional<std::pair<DWORD, DWORD>> VersionOf(const fs::path& file)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    if (size == 0)
        return std::nullopt;
    std::vector<std::uint8_t> block(size);
    if (!GetFileVersionInfoA(file.c_str(), handle, size, block.data()))
        return std::nullopt;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", &value, &length) || length != sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    return std::make_pair(info->dwFileVersionMS, info->dwFileVersionLS);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep runs side by side out of each other's folders.
        m_folder = fs::temp_directory_path() / ("shell-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(ShellTest, ReadsTheVersionOfPeAndElfPrograms)
{
    std::vector<std::uint8_t> damaged = MakePeFile(MakeVersionRecord(5, 1, 2, 3));
    // No section covers this address, so the lookup fails before any block is read.
    Put(damaged, 0x200 + 0x48, 0x7FFF0000, 4);  // data entry points outside the file
    std::vector<std::uint8_t> badSignature = MakePeFile(MakeVersionRecord(5, 1, 2, 3));
    // Offset 40 in the block is the signature's first byte. The block is still found and copied,
    // and VerQueryValueA is what turns it down.
    badSignature[0x200 + 0x58 + 40] ^= 0xFF;
    std::vector<std::uint8_t> truncated = MakePeFile(MakeVersionRecord(1, 2, 3, 4));
    // Leaves 8 of the block's 92 bytes, as it starts at 0x258, so the tree can be walked but the
    // block can't be cut out.
    truncated.resize(0x260);
    const VersionCase cases[] = {
        {"pe", MakePeFile(MakeVersionRecord(5, 1, 2, 3)), 0x00050001, 0x00020003},
        {"pe-without-version", MakePeFile(MakeVersionRecord(5, 1, 2, 3), false), 0, 0},
        {"pe-damaged", damaged, 0, 0},
        {"pe-bad-signature", badSignature, 0, 0},
        {"pe-truncated", truncated, 0, 0},
        {"text", {'h', 'e', 'l', 'l', 'o'}, 0, 0},
        {"empty", {}, 0, 0},
    };
    for (const VersionCase& test : cases) {
        const fs::path file = m_folder / test.name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before VersionOf opens the file.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(test.bytes.data()),
                                                     static_cast<std::streamsize>(test.bytes.size()));
        const auto version = VersionOf(file);
        if (test.ms == 0) {
            EXPECT_FALSE(version.has_value()) << test.name;
        } else {
            ASSERT_TRUE(version.has_value()) << test.name;
            EXPECT_EQ(version->first, test.ms) << test.name;
            EXPECT_EQ(version->second, test.ls) << test.name;
        }
    }
    EXPECT_FALSE(VersionOf(m_folder / "missing").has_value());
    // This program's own record, from its ELF section.
    EXPECT_EQ(VersionOf("/proc/self/exe"), std::make_pair(DWORD{0x00070008}, DWORD{0x0009000A}));
}

TEST_F(ShellTest, SavesLinksWithDesktopEntriesAndDeletesBoth)
{
    IShellLinkA* link = nullptr;
    // Creating an object before CoInitialize has to fail with its own error code.
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<void**>(&link)),
              CO_E_NOTINITIALIZED);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<void**>(&link)),
              S_OK);
    IPersistFile* file = nullptr;
    // A second reference to the same object, so what is set through `link` is what `file` saves.
    // Both need a Release.
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);

    fs::create_directories(m_folder / "App Folder");
    // The program is never created, so the ".exe" ending alone must make it an application. The
    // '%' in its name checks the doubling in the Exec line.
    const std::string program = (m_folder / "App Folder" / "Prog%1.exe").string();
    EXPECT_EQ(link->SetPath(program.c_str()), S_OK);
    EXPECT_EQ(link->SetDescription(""), S_OK);
    const std::string linkPath = (m_folder / "My Program.lnk").string();
    ASSERT_EQ(file->Save(linkPath.c_str(), TRUE), S_OK);
    EXPECT_EQ(ReadText(linkPath), "[Shell Link]\r\nTarget=" + program + "\r\nDescription=\r\n");
    const std::string entry = ReadText(m_folder / "My Program.desktop");
    EXPECT_NE(entry.find("Name=My Program\n"), std::string::npos);
    EXPECT_NE(entry.find("Type=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("Exec=\"" + (m_folder / "App Folder" / "Prog%%1.exe").string() + "\"\n"), std::string::npos)
        << entry;

    // A document becomes a link entry that opens it.
    EXPECT_EQ(link->SetPath((m_folder / "read me.txt").c_str()), S_OK);
    // The object can be used again after a save. This target has no ".exe" ending and doesn't
    // exist, so it can't pass as a program.
    ASSERT_EQ(file->Save((m_folder / "Read.lnk").c_str(), TRUE), S_OK);
    EXPECT_NE(ReadText(m_folder / "Read.desktop").find("Type=Link\nURL=file://" + m_folder.string() + "/read%20me.txt\n"),
              std::string::npos);

    // A folder that does not exist takes nothing.
    const fs::path nowhere = m_folder / "missing" / "x.lnk";
    EXPECT_TRUE(FAILED(file->Save(nowhere.c_str(), TRUE)));
    EXPECT_FALSE(fs::exists(nowhere));

    file->Release();
    // A count of 0 shows that the object held no references beyond the two released here.
    EXPECT_EQ(link->Release(), 0u);
    CoUninitialize();

    // Runs after CoUninitialize, as deleting a link needs no link object.
    EXPECT_TRUE(DeleteShellLink(linkPath.c_str()));
    EXPECT_FALSE(fs::exists(linkPath));
    EXPECT_FALSE(fs::exists(m_folder / "My Program.desktop"));
    // The link file is already gone, so the second call answers FALSE.
    EXPECT_FALSE(DeleteShellLink(linkPath.c_str()));
}

// Reaches the callback through lParam: `start` is the folder it selects, `events` what it heard,
// in order.
struct BrowseLog {
    std::vector<std::string> events;
    std::string              start;
};

int Callback(CFolderBrowser* browser, UINT message, LPARAM lParam, LPARAM data)
{
    auto* log = reinterpret_cast<BrowseLog*>(data);
    if (message == BFFM_INITIALIZED) {
        browser->SetSelection(log->start.c_str());
        log->events.push_back("initialized");
    } else if (message == BFFM_VALIDATEFAILEDA) {
        log->events.push_back(std::string("invalid ") + reinterpret_cast<const char*>(lParam));
        // Non-zero keeps the browser open, which lets the next scripted step run.
        return 1;
    }
    return 0;
}

TEST_F(ShellTest, FolderBrowserAsksTheCallbackAndReturnsThePath)
{
    auto user = std::make_shared<ScriptedUser>();
    // The first name doesn't exist and must reach the callback. The second differs from the folder
    // "Sub" only in case and must be accepted.
    user->BrowseTyped("Not There").BrowseTyped("sub");
    SetScriptedUser(user);
    fs::create_directories(m_folder / "Sub");

    BrowseLog log{{}, m_folder.string()};
    char name[MAX_PATH] = {};
    BROWSEINFOA info{nullptr, nullptr, name, "Pick", BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE, Callback,
                     reinterpret_cast<LPARAM>(&log), 0};
    ITEMIDLIST* items = SHBrowseForFolderA(&info);
    ASSERT_NE(items, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(items, path));
    // The typed name is joined to the folder the callback selected and keeps its typed case, so
    // the result ends in "sub".
    EXPECT_EQ(std::string(path), m_folder.string() + "\\sub");
    EXPECT_STREQ(name, "sub");
    CoTaskMemFree(items);
    EXPECT_EQ(log.events, (std::vector<std::string>{"initialized", "invalid Not There"}));

    // The same request again, now cancelled, must give null.
    user->BrowseCancel();
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
    // Takes the scripted user away so that later tests don't meet it.
    SetScriptedUser(nullptr);
}

TEST(ShellChanges, AreRecorded)
{
    // The record outlives a single test, so it is emptied first; the count of 1 then belongs to
    // this call.
    ClearShellChangeNotifications();
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    ASSERT_EQ(ShellChangeNotifications().size(), 1u);
    EXPECT_EQ(ShellChangeNotifications()[0].eventId, SHCNE_ASSOCCHANGED);
}

} // namespace
