/*
 * Tests the text form of objects: reading bodies, writing them, and saving and loading files in a
 * temporary folder. The first two groups work on strings, which LoadText, ReadFromMemory,
 * WriteText and WriteToMemory wrap in an object stream in file or saved-game mode. Where a fatal
 * error is expected, the read runs inside CatchProcessExit, and the exit code or the recorded
 * message box is compared afterwards. The message box record and the read hook outlive a single
 * call, so the record is cleared before an error is provoked and the hook is removed after use.
 */
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/core/tests/ObjectTestClasses.h"
#include "rpg/core/tests/TempFolder.h"
#include "rpg/core/tests/TestIntProperty.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <filesystem>
#include <string>

namespace {

// A property that pushes its line back, as a kind does for a nested reader that did not take it.
class CPushBackProperty : public CTestIntProperty {
public:
    using CTestIntProperty::CTestIntProperty;
    // Does not parse the value: the member serves as a call counter, and the seek puts the stream
    // back before the line. A reader that simply went on from the stream position would meet the
    // same line again.
    void ReadNamedValue(void* holder, const char*, const char*, CFileStream* stream, int linePosition) const override
    {
        ++MemberAs<int>(holder);
        stream->Seek(linePosition);
    }
};

class CTestPushBack : public CObject {
    DECLARE_CLASS_INFO(CTestPushBack)
public:
    int m_nCalls = 0;
    int m_nAfter = 0;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CTestPushBack, CObject, 1.0f)
void CTestPushBack::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CPushBackProperty("Back", MemberOffset(&CTestPushBack::m_nCalls)));
    info.AddProperty(new CTestIntProperty("After", MemberOffset(&CTestPushBack::m_nAfter)));
}

namespace {

TEST(TextObjectReader, ALinePushedBackByItsPropertyIsNotReadAgain)
{
    CTestPushBack object;
    ASSERT_TRUE(LoadText(object, "CTestPushBack\r\n{\r\nBack=1\r\nAfter=2\r\n}\r\n"));
    // A second reading of the line would make this 2 or more; After=2 shows that the reader still
    // gets past it.
    EXPECT_EQ(object.m_nCalls, 1);
    EXPECT_EQ(object.m_nAfter, 2);
}

struct BodyCase {
    const char* text;
    bool        read;
    int         width;  // after the read (the default is 1)
};

TEST(TextObjectReader, BodyStartAndEnd)
{
    const BodyCase cases[] = {
        {"{\r\nWidth=5\r\n}\r\n", true, 5},
        {"CTestBox\r\n{\r\nWidth=5\r\n}\r\n", true, 5},
        {"  CTestShape\r\n\r\n\t{\r\nWidth=5\r\n}\r\n", true, 5},  // a parent class, blank lines
        {"CObject\r\n{\r\nWidth=5\r\n}", true, 5},                 // last line without line end
        {"CTestCircle\r\n{\r\nWidth=5\r\n}\r\n", false, 1},        // an unrelated class
        {"CNoSuchClass\r\n{\r\n}\r\n", false, 1},
        {"{ \r\nWidth=5\r\n}\r\n", false, 1},                      // "{ " is not an opening line
        {"CTestBox\r\nWidth=5\r\n}\r\n", false, 1},                // no "{"
        {"{\r\nWidth=5\r\n", false, 5},                            // the file ends inside the body
        {"{\r\nWidth=5\r\n} \r\n", false, 5},                      // "} " ends the body but fails
        {"", false, 1},
    };
    for (const BodyCase& c : cases) {
        CTestBox box;
        box.ResetToDefaults();
        // ReadText is called with false for a body that brings its own opening: an optional class
        // line, then "{".
        const bool read = ReadFromMemory(c.text, StreamMode::File,
                                         [&](CObjectFileStream& stream) { return box.ReadText(stream, false); });
        // Failure does not undo what was read. Properties are stored line by line, so the body cut
        // off after Width=5 returns false with the width already 5.
        EXPECT_EQ(read, c.read) << c.text;
        EXPECT_EQ(box.m_nWidth, c.width) << c.text;
    }

    // A parent's body may not be read as one of its subclasses.
    CTestShape shape;
    EXPECT_FALSE(LoadText(shape, "CTestBox\r\n{\r\n}\r\n"));
}

TEST(TextObjectReader, PropertyLines)
{
    struct Case {
        const char* line;
        int         width;
        int         radius;
    };
    // A circle does not report unknown names, so an unmatched line leaves the defaults 1 and 4 and
    // the load still succeeds.
    const Case cases[] = {
        {"Width=7", 7, 4},
        {"\t  width=7", 7, 4},                  // leading whitespace, any case
        {"Width =7", 1, 4},                     // the blank belongs to the name: unmatched
        {"Width", 1, 4},                        // no "=": ignored
        {"Size=9", 1, 9},                       // a second name
        {"CTestShape::Width=7", 7, 4},          // a qualified name; the class part is not examined
        {"CAnything::Radius=8", 1, 8},
        {"----------=7", 1, 4},                 // a separator line
        {"---------=7", 1, 4},                  // not a separator, an unknown name
        {"Width=7=8", 7, 4},                    // everything after the first "=" is the value
        {"Object ID=0x12", 1, 4},               // the id line, in file mode nothing
    };
    for (const Case& c : cases) {
        CTestCircle circle;
        // Loading has to set the defaults itself: the circle starts with zeros, yet a line that
        // matches nothing must end at 1 and 4.
        ASSERT_TRUE(LoadText(circle, std::string("CTestCircle\r\n{\r\n") + c.line + "\r\n}\r\n")) << c.line;
        EXPECT_EQ(circle.m_nWidth, c.width) << c.line;
        EXPECT_EQ(circle.m_nRadius, c.radius) << c.line;
    }
}

// Lines are split sixteen bytes at a time: indents, names and "=" at every place in and around
// those blocks, up to and past the end of the line buffer's first capacity.
TEST(TextObjectReader, PropertyLinesSplitWhateverTheirIndent)
{
    // At indent 20, for instance, Width=20 and Size=21 must be taken, while "Radius" with 21
    // blanks before "=9" must not match and replace the 21.
    for (int indent = 0; indent <= 130; ++indent) {
        SCOPED_TRACE(indent);
        std::string pad;
        for (int i = 0; i < indent; ++i) pad += i % 2 ? ' ' : '\t';
        const std::string lines[] = {
            pad,                                          // blank
            pad + "Width" + std::string(indent, 'x'),     // no "=" to the end of the line
            pad + "Width=" + std::to_string(indent),
            pad + "Size" + "=" + std::to_string(indent + 1),
            pad + "Radius" + std::string(indent + 1, ' ') + "=9",  // the blanks belong to the name
        };
        std::string text = "CTestCircle\r\n{\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
        CTestCircle circle;
        ASSERT_TRUE(LoadText(circle, text + pad + "}\r\n"));
        EXPECT_EQ(circle.m_nWidth, indent);
        EXPECT_EQ(circle.m_nRadius, indent + 1);
    }
}

TEST(TextObjectReader, LinesAroundOneThatOutgrowsTheLineBuffer)
{
    // The long line moves the line into a larger buffer: it and the lines after it are read from there.
    const std::string longLine = "Radius=5" + std::string(5000, ' ');
    CTestCircle circle;
    ASSERT_TRUE(
        LoadText(circle, "CTestCircle\r\n{\r\nWidth=2\r\n\r\n\t \r\n" + longLine + "\r\n\r\nWidth=7\r\n}\r\n"));
    EXPECT_EQ(circle.m_nRadius, 5);
    // Width=2 stands before the long line and Width=7 after it, so a reader that lost its place in
    // the larger buffer would leave 2.
    EXPECT_EQ(circle.m_nWidth, 7);
}

TEST(TextObjectReader, ObjectIdIsRecognisedOnlyAsTheFirstPropertyLine)
{
    // A box reports unknown names, so an "Object ID" line in the wrong place is fatal.
    CTestBox box;
    EXPECT_TRUE(LoadText(box, "CTestBox\r\n{\r\nObject ID=0x00000001\r\nWidth=3\r\n}\r\n", StreamMode::SavedGame));
    // The list location line may come before the id without taking its place as the first property
    // line.
    EXPECT_TRUE(LoadText(box, "CTestBox\r\n{\r\nReferenced Object List Location=0x00000000\r\nObject ID=0x1\r\n}\r\n",
                         StreamMode::SavedGame));
    ResetMessageBoxRecord();
    // After Width=3 the id line counts as an ordinary property name, and the box has no property
    // of that name.
    auto code = CatchProcessExit(
        [&] { LoadText(box, "CTestBox\r\n{\r\nWidth=3\r\nObject ID=0x00000001\r\n}\r\n", StreamMode::SavedGame); });
    EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1)));
    EXPECT_NE(LastMessageBox().text.find("\"Object ID\" with a value of \"0x00000001\""), std::string::npos);
}

TEST(TextObjectReader, AnOpeningBraceInsteadOfAPropertyIsFatal)
{
    CTestCircle circle;
    // The object is read from memory, so this scope supplies the file name that the message
    // quotes.
    CCurrentFileNameScope fileName("Circles.txt");
    ResetMessageBoxRecord();
    // The second "{" stands where a property line is expected. That is fatal even for a circle,
    // which lets unknown names pass.
    auto code = CatchProcessExit([&] { LoadText(circle, "CTestCircle\r\n{\r\nWidth=1\r\n{\r\n}\r\n}\r\n"); });
    EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1)));
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - Fatal Error");
    EXPECT_EQ(LastMessageBox().text,
              "Found unexpected '{' while parsing class \"CTestCircle\" in file \"Circles.txt\".  "
              "ReadCustomProperties was likely overridden without calling through to the base class for unhandled "
              "properties.");
}

TEST(TextObjectReader, ForwardedLinesStopAtTheOwnersLines)
{
    struct Case {
        const char* text;
        int         width;
        int         height;
        const char* next;  // the line the stream stands at afterwards
    };
    // In the first case Width=7 stays unread because Width was already taken, so the width remains
    // 5. In the second, the unknown OwnerName ends the read before Height=6, which leaves the
    // default 2.
    const Case cases[] = {
        {"Width=5\r\nHeight=6\r\nWidth=7\r\n", 5, 6, "Width=7"},  // a property seen twice
        {"Width=5\r\nOwnerName=x\r\nHeight=6\r\n", 5, 2, "OwnerName=x"},
        {"Width=5\r\n}\r\n", 5, 2, "}"},
    };
    for (const Case& c : cases) {
        CTestShape shape;
        shape.ResetToDefaults();
        CStr next;
        EXPECT_TRUE(ReadFromMemory(c.text, StreamMode::File, [&](CObjectFileStream& stream) {
            // With true the text starts directly at the property lines, without a class line or
            // brace, and a closing "}" is left for the owner to read.
            const bool read = shape.ReadText(stream, true);
            stream.ReadLine(next);
            return read;
        }));
        EXPECT_EQ(shape.m_nWidth, c.width) << c.text;
        EXPECT_EQ(shape.m_nHeight, c.height) << c.text;
        EXPECT_STREQ(next.GetCString(), c.next) << c.text;
    }
}

// The hook lambdas capture nothing, so they report through these namespace-scope variables.
int g_nHookCalls = 0;
std::string g_hookFileName;

TEST(TextObjectReader, TheReadHookRunsForEveryBody)
{
    CObject::SetReadHook([] {
        ++g_nHookCalls;
        g_hookFileName = GetCurrentFileName().GetCString();
    });
    CTestShape shape;
    g_nHookCalls = 0;
    LoadText(shape, "{\r\n}\r\n");
    CObject::SetReadHook(nullptr);
    LoadText(shape, "{\r\n}\r\n");
    EXPECT_EQ(g_nHookCalls, 1);
}

// ---- writing ------------------------------------------------------------------------------------

TEST(TextObjectWriter, FileModeWritesEveryPropertyInOrder)
{
    CTestBox box;
    box.ResetToDefaults();
    box.m_nDepth = 8;
    // The parent class's properties come first, and in file mode Width and Height are written
    // although they hold their defaults.
    EXPECT_EQ(WriteText(box), "CTestBox\r\n{\r\n\tWidth=1\r\n\tHeight=2\r\n\tDepth=8\r\n}\r\n");
}

TEST(TextObjectWriter, SavedGameModeWritesIdsAndTheListAndLeavesDefaultsOut)
{
    CTestBox first, second;
    first.ResetToDefaults();
    second.ResetToDefaults();
    // Only this value differs from the defaults, so it is the one ordinary property line in the
    // expected text.
    second.m_nWidth = 6;
    const std::string text = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        first.WriteText(stream, true);
        second.WriteText(stream, true);
    });
    // The first object must name the byte offset of this heading. Here the first body takes 84
    // bytes and the second 49, so the heading starts at 133 and the location reads 0x00000085.
    const std::size_t list = text.find("Referenced Objects\r\n");
    ASSERT_NE(list, std::string::npos);
    char location[16];
    std::snprintf(location, sizeof location, "0x%08X", static_cast<unsigned>(list));
    EXPECT_EQ(text, std::string("CTestBox\r\n{\r\n\tReferenced Object List Location=") + location +
                        "\r\n\tObject ID=0x00000001\r\n}\r\n"
                        "CTestBox\r\n{\r\n\tObject ID=0x00000002\r\n\tWidth=6\r\n}\r\n"
                        "Referenced Objects\r\n{\r\n\t0\r\n}\r\n");

    // Read back, what was left out keeps its default.
    CTestBox copy;
    EXPECT_TRUE(ReadFromMemory(text, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        return copy.LoadFromStream(stream) && copy.m_nWidth == 1 && copy.LoadFromStream(stream);
    }));
    EXPECT_EQ(copy.m_nWidth, 6);
    EXPECT_EQ(copy.m_nDepth, 3);
}

// ---- files --------------------------------------------------------------------------------------

class TextObjectFile : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ResetMessageBoxRecord();
    }

    // Backdates a file by 48 hours, so that a rewrite shows as a changed time even when it follows
    // at once. The time is read back from the file because the file system may store it less
    // precisely than the clock gives it.
    static std::filesystem::file_time_type Age(const std::filesystem::path& path)
    {
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
        std::filesystem::last_write_time(path, old);
        return std::filesystem::last_write_time(path);
    }
};

TEST_F(TextObjectFile, SavingLeavesAnUnchangedFileUntouched)
{
    CTestCircle circle;
    circle.ResetToDefaults();
    ASSERT_TRUE(SaveObjectToFile(circle, "Circle.txt", 0));
    const std::string written = Get("Circle.txt");
    EXPECT_EQ(written, WriteText(circle));

    const auto aged = Age("Circle.txt");
    ASSERT_TRUE(SaveObjectToFile(circle, "Circle.txt", 0));
    // The content is the same, so no write may take place; even a rewrite with equal bytes would
    // move the time.
    EXPECT_EQ(std::filesystem::last_write_time("Circle.txt"), aged);

    circle.m_nRadius = 12;
    ASSERT_TRUE(SaveObjectToFile(circle, "Circle.txt", 0));
    EXPECT_NE(std::filesystem::last_write_time("Circle.txt"), aged);
    EXPECT_NE(Get("Circle.txt").find("Radius=12"), std::string::npos);
}

TEST_F(TextObjectFile, SavingReplacesTheOldFileWholeInsteadOfWritingIntoIt)
{
    for (const UINT flags : {0u, kOpenCompressed}) {
        const std::string old = "CTestCircle\n{\nRadius=3\n}\n";
        Put("Circle.txt", old);
        // A reader that still holds the old file (a second name for it) sees it unchanged.
        std::filesystem::remove("Reader.txt");
        // Both names refer to the same file data, so writing in place would show through
        // Reader.txt. A link left from the first pass would make this call throw in the second,
        // hence the removal before it.
        std::filesystem::create_hard_link("Circle.txt", "Reader.txt");
        CTestCircle circle;
        circle.ResetToDefaults();
        circle.m_nRadius = 12;
        ASSERT_TRUE(SaveObjectToFile(circle, "Circle.txt", flags)) << flags;
        EXPECT_EQ(Get("Reader.txt"), old) << flags;
        // The bytes saved under kOpenCompressed need not be plain text, so the new content is
        // checked by loading it with the same flags.
        EXPECT_NE(Get("Circle.txt"), old) << flags;
        CTestCircle back;
        back.ResetToDefaults();
        ASSERT_TRUE(back.LoadFromFile("Circle.txt", flags)) << flags;
        EXPECT_EQ(back.m_nRadius, 12) << flags;
    }
}

TEST_F(TextObjectFile, LoadingCreatesTheClassOfTheFirstLine)
{
    // The Radius=3 line between the class name and the brace spoils this body, although the class
    // itself is known.
    Put("Shape.txt", "CTestCircle\nRadius=3\n{\nRadius=5\nWidth=2\n}\n");
    Put("Circle.txt", "CTestCircle\n{\n\tRadius=5\n}\n");
    CObject* created = nullptr;
    g_hookFileName.clear();
    CObject::SetReadHook([] { g_hookFileName = GetCurrentFileName().GetCString(); });
    CObject* object = LoadObjectFromFile("Circle.txt", 0, false, &created);
    CObject::SetReadHook(nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(created, object);
    // The current file name is that of the loaded file while its body is read, and returns to
    // "Program.EXE" afterwards.
    EXPECT_EQ(g_hookFileName, "Circle.txt");
    EXPECT_STREQ(GetCurrentFileName().GetCString(), "Program.EXE");
    ASSERT_EQ(object->GetClassInfo(), CTestCircle::GetStaticClassInfo());
    EXPECT_EQ(static_cast<CTestCircle*>(object)->m_nRadius, 5);
    // Height is missing from the file, so 2 shows that the loader gave the new object its
    // defaults.
    EXPECT_EQ(static_cast<CTestCircle*>(object)->m_nHeight, 2);
    delete object;

    // A body that cannot be read gives null, and the object made for it is gone.
    created = nullptr;
    EXPECT_EQ(LoadObjectFromFile("Shape.txt", 0, false, &created), nullptr);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(LoadObjectFromFile("Missing.txt", 0, false, nullptr), nullptr);
}

TEST_F(TextObjectFile, WriteBackRewritesOnlyWhatChanged)
{
    CTestCircle circle;
    circle.ResetToDefaults();
    Put("Circle.txt", WriteText(circle));
    const auto aged = Age("Circle.txt");
    // The true asks for the write-back. The file already holds exactly what the writer produces,
    // so its time must not move.
    delete LoadObjectFromFile("Circle.txt", 0, true, nullptr);
    EXPECT_EQ(std::filesystem::last_write_time("Circle.txt"), aged);

    // Loading fills in Width and Height with their defaults, so the written form differs from this
    // text, as it does in its line ends.
    Put("Circle.txt", "CTestCircle\n{\nRadius=5\n}\n");
    delete LoadObjectFromFile("Circle.txt", 0, true, nullptr);
    EXPECT_EQ(Get("Circle.txt"), "CTestCircle\r\n{\r\n\tWidth=1\r\n\tHeight=2\r\n\tRadius=5\r\n}\r\n");
}

TEST_F(TextObjectFile, AnUnknownClassOnTheFirstLineIsFatal)
{
    Put("Odd.txt", "CNotAClass\n{\n}\n");
    auto code = CatchProcessExit([] { LoadObjectFromFile("Odd.txt", 0, false, nullptr); });
    EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1)));
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - FATAL ERROR!");
    EXPECT_STREQ(GetCurrentFileName().GetCString(), "Program.EXE");
}

TEST_F(TextObjectFile, LoadFromFileResetsWhenTheFileIsMissing)
{
    CTestCircle circle;
    circle.m_nRadius = 40;
    EXPECT_FALSE(circle.LoadFromFile("Missing.txt", 0));
    // The call fails, but the old 40 does not survive it: the object is back at its default of 4.
    EXPECT_EQ(circle.m_nRadius, 4);
    Put("Circle.txt", "CTestCircle\n{\nRadius=5\n}\n");
    EXPECT_TRUE(circle.LoadFromFile("Circle.txt", 0));
    EXPECT_EQ(circle.m_nRadius, 5);
}

TEST_F(TextObjectFile, APeersObjectIsRefusedWhereTheGamesOwnDataWouldBeFatal)
{
    // The unknown class and the misplaced brace are fatal in the tests above; here they must only
    // yield null.
    const struct {
        const char* text;
        bool        loads;
    } cases[] = {
        {"CTestCircle\n{\nRadius=5\n}\n", true},
        {"CNotAClass\n{\nRadius=5\n}\n", false},
        {"CTestCircle\n{\nWidth=1\n{\nRadius=5\n}\n}\n", false},  // a brace out of place
        {"CTestBox\n{\n}\n", false},                               // not of the required class
        {"CTestCircle\n{\nRadius=5\n", false},                      // a body without its end
    };
    for (const auto& c : cases) {
        auto* data = reinterpret_cast<std::uint8_t*>(const_cast<char*>(c.text));
        // The false leaves the bytes to the string literal, whereas ReadFromMemory passes true for
        // memory it allocated for the buffer.
        CFileBuf bytes(data, static_cast<int>(std::strlen(c.text)), false);
        std::unique_ptr<CObject> object;
        const auto code = CatchProcessExit(
            [&] { object.reset(LoadPeerObjectFromBuffer(bytes, *CTestCircle::GetStaticClassInfo())); });
        EXPECT_FALSE(code.has_value()) << c.text;
        EXPECT_EQ(object != nullptr, c.loads) << c.text;
    }

    // The game's own files stay fatal, also when a peer's read opens one.
    Put("Odd.txt", "CTestCircle\n{\nWidth=1\n{\n}\n}\n");
    // With this scope in force, a file opened through LoadObjectFromFile must still end the
    // process, and the scope must not record that as a refusal.
    const CRefusingReadScope refusing;
    const auto code = CatchProcessExit([] { LoadObjectFromFile("Odd.txt", 0, false, nullptr); });
    EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1)));
    EXPECT_FALSE(refusing.HasRefused());
}

}  // namespace
