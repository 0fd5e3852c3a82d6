/*
 * Drives the text, binary and header tokenizers over bytes in memory and checks the tokens,
 * numbers, line counts and error reports that come back. Over and BinaryOver copy the input into
 * the fixture, open a stream on it and attach the matching tokenizer; TearDown closes whatever
 * stream is still set. A fatal report would end the process, so those tests run the read inside
 * CatchProcessExit, expect exit code 1 and look for the message in the captured console text.
 * Tests that go through several inputs close the stream themselves and set it to null before the
 * next one.
 */
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"
#include "racing/zel/src/parse/HeaderTokenizer.h"

#include "racing/zel/src/file/FileDevice.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/math/Vector.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tokenizer over a memory stream holding `text`.
class TokenizerTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override
    {
        // Null when the test opened no stream or has closed its last one itself; a pointer left
        // set after Close would be closed a second time here.
        if (stream)
            stream->Close();
        SetConsoleCapture(nullptr);
    }
    // Replaces the stream pointer without closing the old stream, so a test that calls this again
    // has to close the previous one first. The same holds for BinaryOver.
    datAsciiTokenizer& Over(const std::string& text)
    {
        bytes = text;
        stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
        ascii.Init("test.dat", stream);
        return ascii;
    }
    // Takes a std::string because binary input contains zero bytes; callers build it with an
    // explicit length, or the data would end at the first of them.
    datBinTokenizer& BinaryOver(const std::string& data)
    {
        bytes = data;
        stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
        binary.Init("test.bin", stream);
        return binary;
    }
    // Stops at the first token of length 0. That is the end of the input, but also an empty quoted
    // string, so "after" is never reached in the input "\"\" after".
    std::vector<std::string> Tokens(datAsciiTokenizer& t)
    {
        std::vector<std::string> out;
        char token[64];
        while (t.GetToken(token, sizeof token) > 0)
            out.push_back(token);
        return out;
    }

    // The open stream works directly on this storage, so it must not change or go away until the
    // stream is closed.
    std::string       bytes;
    Stream*           stream = nullptr;
    datAsciiTokenizer ascii;
    datBinTokenizer   binary;
    std::string       console;
};

TEST_F(TokenizerTest, CommentsAndLineNumbers)
{
    auto& t = Over("; only a comment\nwidth 12 ; trailing\nnext");
    char token[64];
    t.GetToken(token, sizeof token);
    EXPECT_STREQ(token, "width");
    EXPECT_EQ(t.GetLineNumber(), 2);
    EXPECT_EQ(t.GetInt(), 12);
    EXPECT_EQ(t.GetLineNumber(), 2);
    t.GetToken(token, sizeof token);
    EXPECT_STREQ(token, "next");
    EXPECT_EQ(t.GetLineNumber(), 3);
}

TEST_F(TokenizerTest, WordsStringsAndDelimiters)
{
    using namespace std::string_literals;
    // The text is a std::string so that "x\0y"s keeps its zero byte, which separates tokens as a
    // blank does. From a plain literal only "x" would arrive.
    struct Case {
        std::string              text;
        const char*              delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"\"two words\" third", nullptr, {"two words", "third"}},
        {"a;comment\nb", nullptr, {"a", "b"}},
        {"1,2", ",", {"1", "2"}},
        {"x\0y"s, nullptr, {"x", "y"}},
        {"\"\" after", nullptr, {}},   // an empty string reads as an empty token
        {"  \t\r\n ", nullptr, {}},
    };
    for (const Case& c : cases) {
        auto& t = Over(c.text);
        // Set for each case, null included, because the same tokenizer object serves them all and
        // would otherwise depend on the case before.
        t.SetDelimiters(c.delimiters);
        EXPECT_EQ(Tokens(t), c.tokens) << c.text;
        stream->Close();
        stream = nullptr;
    }
}

// A buffer of 4 takes three characters and the terminator. The rest of the word, "defgh", is
// dropped and not handed out as the next token.
TEST_F(TokenizerTest, LongTokensAreCut)
{
    auto& t = Over("abcdefgh next");
    char token[4];
    EXPECT_EQ(t.GetToken(token, sizeof token), 3);
    EXPECT_STREQ(token, "abc");
    char rest[16];
    t.GetToken(rest, sizeof rest);
    EXPECT_STREQ(rest, "next");
}

// The second argument says whether a match is consumed. With false, "alpha" matches and is still
// there for the next check; with true it is gone. A mismatch puts the token back either way, so
// "1" is still the first token read after the failed check for "2".
TEST_F(TokenizerTest, CheckTokenPushesBackWhatItRead)
{
    auto& t = Over("alpha 1,2\nbeta");
    t.SetDelimiters(",");
    EXPECT_FALSE(t.CheckToken("beta", true));
    EXPECT_TRUE(t.CheckToken("ALPHA", false) == false);
    EXPECT_TRUE(t.CheckIToken("ALPHA", false));
    EXPECT_TRUE(t.CheckToken("alpha", true));
    EXPECT_FALSE(t.CheckToken("2", true));      // "1" pushed back: the delimiter's neighbour stays
    EXPECT_EQ(Tokens(t), (std::vector<std::string>{"1", "2", "beta"}));
    EXPECT_EQ(t.GetLineNumber(), 2);
}

// The stack has a fixed size: of 200 characters 125 are kept, and the next push finds no room. The
// read buffer of 256 is larger than that, so the 125 returned comes from the stack and not from
// the buffer.
TEST_F(TokenizerTest, PushBackNeverOverrunsItsStack)
{
    auto& t = Over("x");
    const std::string long1(200, 'a');
    t.PushBack(long1.c_str());      // cut to 125 characters
    t.PushBack("more");             // does not fit any more: reported and dropped
    EXPECT_NE(console.find("dropped"), std::string::npos);
    char token[256];
    EXPECT_EQ(t.GetToken(token, sizeof token), 125);
}

TEST_F(TokenizerTest, LinesAndSkipping)
{
    auto& t = Over("  name with blanks  \nskip this\nlast");
    char line[64];
    // The limit leaves out the terminator, hence 63 for a buffer of 64, unlike GetToken, which
    // takes the full size. Blanks at both ends are removed and those inside stay, which leaves 16
    // characters.
    EXPECT_EQ(t.GetLine(line, 63, '\n'), 16);
    EXPECT_STREQ(line, "name with blanks");
    t.SkipLine();
    char token[16];
    t.GetToken(token, sizeof token);
    EXPECT_STREQ(token, "last");
    // At the end of the data the result is -1, so a caller can tell it from an empty line's
    // length.
    EXPECT_EQ(t.GetLine(line, 63, '\n'), -1);
}

// Reading "value" already meets the line end behind it. SkipLine has to count that as the end of
// the current line, or it would throw away "kept".
TEST_F(TokenizerTest, SkipLineAfterALineEndingTokenKeepsTheNextLine)
{
    auto& t = Over("value\nkept");
    char token[16];
    t.GetToken(token, sizeof token);
    t.SkipLine();
    t.GetToken(token, sizeof token);
    EXPECT_STREQ(token, "kept");
}

TEST_F(TokenizerTest, MalformedValuesAreFatalWithFileAndLine)
{
    // The lambdas capture nothing, so they convert to plain function pointers. They return int
    // only to share one signature; the value is not used.
    struct Case {
        const char* text;
        int (*read)(datAsciiTokenizer&);
        const char* message;
    } cases[] = {
        {"\n\nabc", [](datAsciiTokenizer& t) { return t.GetInt(); }, "test.dat(3): Expected integer."},
        {"x", [](datAsciiTokenizer& t) { return static_cast<int>(t.GetFloat()); }, "test.dat(1): Expected float."},
        // Numbers that read as NaN or infinite are malformed too.
        {"-nan", [](datAsciiTokenizer& t) { return static_cast<int>(t.GetFloat()); }, "test.dat(1): Expected float."},
        {"-inf", [](datAsciiTokenizer& t) { return static_cast<int>(t.GetFloat()); }, "test.dat(1): Expected float."},
        {"1e39", [](datAsciiTokenizer& t) { return static_cast<int>(t.GetFloat()); }, "test.dat(1): Expected float."},
        {"1 2\n-infinity", [](datAsciiTokenizer& t) { Vector3 v; t.GetVector3(v); return 0; },
         "test.dat(2): Expected float."},
        {"", [](datAsciiTokenizer& t) { return t.GetInt(); }, "test.dat(1): Expected integer."},
        {"other", [](datAsciiTokenizer& t) { t.MatchToken("name"); return 0; },
         "test.dat(1): Expected 'name', got 'other'."},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a message left by an earlier one cannot satisfy the search
        // below.
        console.clear();
        auto& t = Over(c.text);
        EXPECT_EQ(CatchProcessExit([&] { c.read(t); }), 1u) << c.text;
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
        stream->Close();
        stream = nullptr;
    }
}

// GetVecPoint takes three numbers, 1 2 3, and sets the fourth element to 1 itself. The vector
// after it ending in 6 shows that no further number was used up. MatchIVector3 accepts "Pos" for
// "pos", ignoring case.
TEST_F(TokenizerTest, NumbersAndVectorsInText)
{
    auto& t = Over("-5 .5 7 1 2 3 4 5 6 Pos 1 2 3");
    EXPECT_EQ(t.GetInt(), -5);
    EXPECT_FLOAT_EQ(t.GetFloat(), 0.5f);
    EXPECT_EQ(t.GetShort(), 7);
    float v[4];
    t.GetVecPoint(v);
    EXPECT_EQ(v[3], 1.0f);
    Vector3 w;
    t.GetVector3(w);
    EXPECT_EQ(w.z, 6.0f);
    Vector3 p;
    t.MatchIVector3("pos", p);
    EXPECT_EQ(p.x, 1.0f);
}

TEST_F(TokenizerTest, TextWriters)
{
    // A memory stream with room takes the writes into its block.
    bytes.assign(256, '\0');
    stream = Stream::OpenMemory(bytes.data(), 256, false);
    ascii.Init("w", stream);
    ascii.PutInt(3);
    ascii.PutFloat(1.5f);
    ascii.PutString("", 1);
    ascii.PutVector2(Vector2(1, 2));
    ascii.BeginBlock();
    ascii.EndBlock();
    ascii.EndLine();
    // The block was filled with zeros, so the C string ends at the last byte written. The empty
    // string appears as a pair of quotes, which keeps its place among the values. EndLine writes
    // "\r\n", while the block lines end in "\n".
    EXPECT_EQ(std::string(bytes.c_str()), "3 1.500000 \"\"\t1.000000\t2.000000 {\n}\n\r\n");
}

TEST_F(TokenizerTest, BinaryNumbersAndEndOfFile)
{
    // Ten bytes: a 4-byte integer, a 4-byte float and two bytes left over. The second GetInt finds
    // only those two and returns 0, not the 7 they would begin.
    auto& b = BinaryOver(std::string("\x01\x00\x00\x00\x00\x00\x80\x3f\x07\x00", 10));
    EXPECT_EQ(b.GetInt(), 1);
    EXPECT_EQ(b.GetFloat(), 1.0f);
    EXPECT_FALSE(b.AtEnd());
    EXPECT_EQ(b.GetInt(), 0);   // cut short by the end: 0, silently, and the data has ended
    EXPECT_TRUE(b.AtEnd()) << "a loader's count loop must see the end";
    EXPECT_EQ(b.GetShort(), 0);
    EXPECT_EQ(b.GetByte(), 0);
    EXPECT_EQ(b.GetFloat(), 0.0f);
    EXPECT_EQ(console.find("Expected"), std::string::npos) << console;
    stream->Close();
    stream = nullptr;

    // Several numbers at once follow the same rules: the whole ones, then zeros, silently,
    // whether the caller holds the binary tokenizer or its base.
    for (const bool throughBase : {false, true}) {
        // Two whole numbers and half of a third. The array starts out as 9s, so the two zeros at
        // the end prove that the missing elements are written and not left as they were.
        auto& several = BinaryOver(std::string("\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00", 10));
        int numbers[4] = {9, 9, 9, 9};
        if (throughBase)
            static_cast<datAsciiTokenizer&>(several).GetInts(numbers, 4);
        else
            several.GetInts(numbers, 4);
        EXPECT_EQ(std::vector<int>(numbers, numbers + 4), (std::vector<int>{2, 3, 0, 0})) << throughBase;
        EXPECT_TRUE(several.AtEnd()) << throughBase;
        EXPECT_EQ(several.GetInt(), 0);
        stream->Close();
        stream = nullptr;
    }
    EXPECT_EQ(console.find("Expected"), std::string::npos) << console;

    // Eight bytes hold two of the three floats. Unlike a single number, a vector cut short by the
    // end of the data is fatal.
    auto& short3 = BinaryOver(std::string(8, '\0'));
    Vector3 v;
    EXPECT_EQ(CatchProcessExit([&] { short3.GetVector3(v); }), 1u);
    EXPECT_NE(console.find("Expected Vector3."), std::string::npos);
}

// What a reader sees after a polygon word: the word, the number after its byte, the line and
// whether the input is used up.
struct WordRead {
    std::string word;
    int         next;
    int         line;
    bool        atEnd;
    // Compares all four members, so two ways of reading count as equal only if they also leave the
    // input at the same place.
    bool operator==(const WordRead&) const = default;
};

// Reads a leading token when asked, then one word as GetToken and GetByte read it, or as a
// loader that first asks TakeWord for "tri" and "quad" reads it.
WordRead ReadWord(const std::string& data, bool leadingToken, bool takeFirst)
{
    // A writable copy for OpenMemory, as data is const. It lives until the stream is closed at the
    // end of the function.
    std::string bytes = data;
    Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
    datBinTokenizer tokenizer("test.bin", stream);
    char token[64];
    if (leadingToken)
        tokenizer.GetToken(token, sizeof token);
    WordRead read{};
    // A successful TakeWord also consumes the separator and the byte after it, so only the
    // fallback calls GetByte. After a failed one the input must read as if it had not been asked,
    // since "quad" is tried next and then GetToken.
    if (takeFirst && tokenizer.TakeWord("tri")) {
        read.word = "tri";
    } else if (takeFirst && tokenizer.TakeWord("quad")) {
        read.word = "quad";
    } else {
        tokenizer.GetToken(token, sizeof token);
        tokenizer.GetByte();
        read.word = token;
    }
    // The order matters: the number is read first, so the line and the end state describe the
    // input after it.
    read.next = tokenizer.GetInt();
    read.line = tokenizer.GetLineNumber();
    read.atEnd = tokenizer.AtEnd();
    stream->Close();
    return read;
}

// The plain GetToken and GetByte reading is the reference. Its word is checked against the table,
// and the TakeWord reading then has to agree with it in word, next number, line and end state. The
// cases cover words that only begin like "tri" or "quad", quotes, comments and data that stops
// early.
TEST_F(TokenizerTest, TakenWordsReadAsGetTokenReadsThem)
{
    using namespace std::string_literals;
    const std::string seven = "\x07\x00\x00\x00"s;
    const struct {
        std::string data;
        bool        leadingToken;
        const char* word;
    } cases[] = {
        {"tri \0"s + seven, false, "tri"},
        {"quad \0"s + seven, false, "quad"},
        {"\"x\"tri \0"s + seven, true, "tri"},    // the look-ahead is the word's first character
        {"\"x\"quad \0"s + seven, true, "quad"},
        {"\"x\"\ntri \0"s + seven, true, "tri"},  // a line end before the word is counted
        {"trip \0"s + seven, false, "trip"},
        {"quads\0"s + seven, false, "quads"},
        {"tr\0i"s + seven, false, "tr"},
        {"tri\0\0"s + seven, false, "tri"},
        {"tri \x01"s + seven, false, "tri"},    // the byte after the space is passed over, NUL or not
        {"tri\t\0"s + seven, false, "tri"},
        {"t;note\nri \0"s + seven, false, "t"},
        {"q\"uad\" \0"s + seven, false, "q\"uad\""},
        {"\"tri\" \0"s + seven, false, "tri"},
        {"tr"s, false, "tr"},                     // the data ends inside the word
        {"quad"s, false, "quad"},
        {"quad "s, false, "quad"},               // the data ends after the space
        {""s, false, ""},
    };
    for (const auto& c : cases) {
        const WordRead plain = ReadWord(c.data, c.leadingToken, false);
        EXPECT_EQ(plain.word, c.word) << c.data;
        EXPECT_EQ(ReadWord(c.data, c.leadingToken, true), plain) << c.data;
    }
}

TEST_F(TokenizerTest, BinaryFloatsThatAreNotFiniteAreFatal)
{
    // Float bit patterns, lowest byte first. The length 4 is required because each begins with a
    // zero byte and would otherwise give an empty string.
    const std::string nan("\x00\x00\xc0\x7f", 4), inf("\x00\x00\x80\xff", 4), one("\x00\x00\x80\x3f", 4);
    struct Case {
        std::string data;
        int (*read)(datBinTokenizer&);
        const char* message;
    } cases[] = {
        {nan, [](datBinTokenizer& t) { return static_cast<int>(t.GetFloat()); }, "test.bin(1): Expected float."},
        {inf, [](datBinTokenizer& t) { return static_cast<int>(t.GetFloat()); }, "test.bin(1): Expected float."},
        {one + one + nan, [](datBinTokenizer& t) { Vector3 v; t.GetVector3(v); return 0; },
         "test.bin(1): Expected Vector3."},
        {inf + one, [](datBinTokenizer& t) { Vector2 v; t.GetVector2(v); return 0; }, "test.bin(1): Expected Vector2."},
    };
    // The bad component comes last in one vector and first in the other, so a check of a single
    // component would not pass both.
    for (const Case& c : cases) {
        console.clear();
        auto& b = BinaryOver(c.data);
        EXPECT_EQ(CatchProcessExit([&] { c.read(b); }), 1u) << c.message;
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
        stream->Close();
        stream = nullptr;
    }
}

// A device whose every read fails, as a broken disc or a dropped share would.
int FailingOpen(const char*, bool) { return 1; }
// Returns -1, an error, where data that merely runs out would make the binary numbers read as 0.
int FailingRead(int, void*, int) { return -1; }
int FailingClose(int) { return 0; }
// Only open, read and close are filled in. The other entries are null, so tests on this device
// have to keep to operations that need just these three.
const FileDevice kFailingDevice = {FailingOpen, nullptr, FailingRead, nullptr, nullptr, FailingClose,
                                   nullptr,     nullptr, nullptr,     nullptr};

// The counterpart to the end of the data: a failed read must not pass for a zero, so each number
// type reports it and exits.
TEST_F(TokenizerTest, BinaryNumberReadErrorsAreFatal)
{
    struct Case {
        int (*read)(datBinTokenizer&);
        const char* message;
    } cases[] = {
        {[](datBinTokenizer& t) { return t.GetInt(); }, "test.bin(1): Expected integer."},
        {[](datBinTokenizer& t) { int n[3]; t.GetInts(n, 3); return n[0]; }, "test.bin(1): Expected integer."},
        {[](datBinTokenizer& t) { return static_cast<int>(t.GetFloat()); }, "test.bin(1): Expected float."},
        {[](datBinTokenizer& t) { return static_cast<int>(t.GetShort()); }, "test.bin(1): Expected short."},
        {[](datBinTokenizer& t) { return static_cast<int>(t.GetByte()); }, "test.bin(1): Expected byte."},
    };
    for (const Case& c : cases) {
        console.clear();
        // Opened anew for each case, so no case starts from a stream on which a read has already
        // failed.
        stream = Stream::OpenOn("broken", &kFailingDevice, true);
        ASSERT_NE(stream, nullptr);
        binary.Init("test.bin", stream);
        EXPECT_EQ(CatchProcessExit([&] { c.read(binary); }), 1u) << c.message;
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
        stream->Close();
        stream = nullptr;
    }
}

TEST_F(TokenizerTest, HeaderChoosesTheTokenizer)
{
    // One header object opens several streams in turn. Over and BinaryOver are used here only for
    // the stream they leave behind; the tokenizer under test is the one Open returns.
    datHeaderTokenizer header;
    Over("type: a\nword");
    datAsciiTokenizer* t = header.Open("f", stream);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->IsBinary());
    stream->Close();
    // The length 8 includes the zero byte that ends the header in binary form, where the text form
    // has a line end.
    BinaryOver(std::string("type: b\0", 8));
    EXPECT_TRUE(header.Open("f", stream)->IsBinary());
    stream->Close();
    Over("type: c");
    EXPECT_EQ(CatchProcessExit([&] { header.Open("f", stream); }), 1u);
    EXPECT_NE(console.find("f(0): unknown version string: 'type: c'."), std::string::npos);
    stream->Close();
    Over("typ");
    // After a null result the stream is still open, and TearDown closes it.
    EXPECT_EQ(header.Open("f", stream), nullptr);
    EXPECT_NE(console.find("couldn't get header string"), std::string::npos);
}

} // namespace
