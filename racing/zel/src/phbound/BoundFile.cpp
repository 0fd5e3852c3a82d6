/*
 * Builds collision bounds from text and binary files and writes them back. A load goes from the
 * header's version and kind through CreateOfKind to the new bound's virtual LoadText or
 * LoadBinary, which reads on from the same tokenizer. LoadTextFile hands version 1.01, and
 * LoadBinary any first integer other than 110, to phBoundGeometry, which reads the older layouts
 * itself. Saving writes the header first and then calls the bound's own body writer. The only
 * state kept between calls is the warning mask.
 */
#include "racing/zel/src/phbound/BoundFile.h"

#include <cstring>
#include <memory>
#include <strings.h>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phbound/culled/BoundOTGrid.h"
#include "racing/zel/src/phbound/forcefield/BoundForceField.h"
#include "racing/zel/src/phbound/culled/BoundPolyGrid.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/culled/BoundTerrainOctree.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/BoundSphere.h"

namespace {
constexpr int kWordSize = 30;   // header words keep at most 29 characters
// The version and the kind, four bytes each.
constexpr int kHeaderBytes = 8;

// Of the warnings in these loaders only the one for a missing file looks at this mask; the rest
// are given whatever it holds.
std::uint32_t s_warningMask = 0xFFFFFFFFu;

struct TypeWord {
    const char* word;
    int         kind;
};

// The order in which each reader compares the type word.
constexpr TypeWord kFileTypes[] = {{"SPHERE", 0},  {"HOTDOG", 1},   {"BOX", 2},         {"GEOMETRY", 3},  {"OCTREE", 9},
                                   {"QUADTREE", 10}, {"OTGRID", 11}, {"FORCESPHERE", 14}, {"COMPOSITE", 16}};
// FORCESPHERE and COMPOSITE are in kFileTypes but not here, so Load from a tokenizer reports them
// as unknown types.
constexpr TypeWord kTokenizerTypes[] = {{"BOX", 2},    {"SPHERE", 0},   {"GEOMETRY", 3}, {"HOTDOG", 1},
                                        {"OCTREE", 9}, {"QUADTREE", 10}, {"OTGRID", 11}};

// Case is ignored but the whole word must match: "box" gives 2, "boxes" gives -1. The failure
// value cannot be 0, which is the sphere's kind.
int KindOfWord(const char* word, const TypeWord* table, int count)
{
    for (int i = 0; i < count; ++i)
        if (strcasecmp(word, table[i].word) == 0)
            return table[i].kind;
    return -1;
}

// The words are lower case, which the readers accept because KindOfWord ignores case. A kind
// without a line gives null, and WriteHeader_110 treats that as fatal.
const char* TypeLine(int kind)
{
    switch (kind) {
    case 0: return "type: sphere\n";
    case 1: return "type: hotdog\n";
    case 2: return "type: box\n";
    case 3: return "type: geometry\n";
    case 9: return "type: octree\n";
    case 10: return "type: quadtree\n";
    // Kind 19 shares the word of kind 11, so a bound written as 19 is read back as 11.
    case 11:
    case 19: return "type: otgrid\n";
    case 13: return "type: splineroad\n";
    case 16: return "type: composite\n";
    default: return nullptr;
    }
}

// Reads the version word; 0 for "1.01", 110 for "1.1" and "1.10", -1 otherwise.
int ReadTextVersion(datAsciiTokenizer& tokenizer)
{
    tokenizer.MatchToken("version:");
    char word[kWordSize];
    tokenizer.GetToken(word, sizeof word);
    // The versions are compared as text, not as numbers: "1.100" gives -1 although its value
    // equals 1.10.
    if (strcmp(word, "1.01") == 0)
        return 0;
    if (strcmp(word, "1.1") == 0 || strcmp(word, "1.10") == 0)
        return phBoundFile::kVersion;
    return -1;
}

// The kind's text body; deletes the bound when it fails (also when a fatal report unwinds).
phBound* ReadTextBody(phBound* bound, datAsciiTokenizer& tokenizer)
{
    std::unique_ptr<phBound> owned(bound);
    return owned->LoadText(tokenizer) ? owned.release() : nullptr;
}

}   // namespace

namespace phBoundFile {

phBound* LoadTextFile(const char* name, Stream* stream)
{
    datAsciiTokenizer tokenizer(name, stream);
    const int version = ReadTextVersion(tokenizer);
    if (version == 0) {
        // The old geometry format is read by the geometry kind, which opens the file itself.
        auto geometry = std::make_unique<phBoundGeometry>();
        return geometry->LoadAscii(name, nullptr) ? geometry.release() : nullptr;
    }
    if (version != phBoundFile::kVersion) {
        coreWarningf("phBound:Load - unknown version");
        return nullptr;
    }
    tokenizer.MatchToken("type:");
    char word[kWordSize];
    tokenizer.GetToken(word, sizeof word);
    const int kind = KindOfWord(word, kFileTypes, sizeof kFileTypes / sizeof kFileTypes[0]);
    // A word missing from the table and a kind the factory does not make both end as null here, so
    // one warning serves both.
    phBound* bound = kind >= 0 ? phBoundFile::CreateOfKind(kind) : nullptr;
    if (!bound) {
        coreWarningf("phBound:Load - unknown type '%s'", word);
        return nullptr;
    }
    return ReadTextBody(bound, tokenizer);
}

std::uint32_t WarningMask() { return s_warningMask; }
void          SetWarningMask(std::uint32_t mask) { s_warningMask = mask; }

// A tokenizer without a stream counts as having nothing left, which makes a length check fail
// before the stream is used.
int BytesLeft(datAsciiTokenizer& tokenizer)
{
    Stream* stream = tokenizer.GetStream();
    return stream ? stream->Size() - stream->Tell() : 0;
}

// The caller owns the new bound and must delete it if its body cannot be read; the loaders do so
// through a unique_ptr.
phBound* CreateOfKind(int kind)
{
    switch (kind) {
    case phBound::kSphere: return new phBoundSphere(1.0f);
    case phBound::kHotdog: return new phBoundHotdog;
    case phBound::kBox: return new phBoundBox;
    case phBound::kGeometry: return new phBoundGeometry;
    case phBound::kPolytreeA: return new phBoundPolyGrid;
    case phBound::kPolytreeB: return new phBoundMovablePolyGrid;
    // One class serves both terrain kinds, so the kind is passed on to tell them apart.
    case phBound::kTerrainA:
    case phBound::kTerrainB: return new phBoundTerrainOctree(kind);
    case phBound::kOctree: return new phBoundOctree;
    case phBound::kQuadtree: return new phBoundQuadtree;
    case phBound::kOTGrid: return new phBoundOTGrid;
    case phBound::kForceField: return new phBoundForceField;
    case phBound::kComposite: return new phBoundComposite;
    default: return nullptr;
    }
}

// The bucket scope spans the whole load, so the bound and the arrays its body allocates are
// counted together. LoadFile opens no scope of its own.
phBound* Load(const char* name)
{
    memBucketScope bucket(kBoundBucket);
    return LoadFile(name);
}

phBound* LoadFile(const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    if (!assets)
        return nullptr;
    // Once a binary file opens, its result is final: if its contents are refused, null is returned
    // and the text file is not tried.
    if (Stream* binary = assets->Open("bound", name, "bbnd")) {
        datBinTokenizer tokenizer(name, binary);
        // The result is held so that the stream is closed on success and on failure alike.
        phBound* bound = LoadBinary(tokenizer, binary->Size());
        binary->Close();
        return bound;
    }
    Stream* text = assets->Open("bound", name, "bnd");
    if (!text) {
        if (s_warningMask & kWarnMissingFile)
            coreWarningf("phBound:Load - couldn't open filename '%s'", name);
        return nullptr;
    }
    phBound* bound = LoadTextFile(name, text);
    text->Close();
    return bound;
}

phBound* LoadBinary(datAsciiTokenizer& tokenizer, int size)
{
    // Both the stated size and the bytes after the current position must cover the header: a
    // 100-byte file with only 4 bytes left is refused. Passing this check also proves that the
    // tokenizer has a stream, which the next line relies on.
    if (size < kHeaderBytes || BytesLeft(tokenizer) < kHeaderBytes) {
        coreWarningf("phBound:Load - binary bound '%s' too short", tokenizer.GetName());
        return nullptr;
    }
    // GetInt moves the stream on by four bytes. The older layout has no version word, so those
    // bytes are part of its data and the position must be restored before it is read.
    const int start = tokenizer.GetStream()->Tell();
    const int version = tokenizer.GetInt();
    if (version != kVersion) {
        // Older binary geometry files are read whole by the geometry kind.
        Stream& stream = *tokenizer.GetStream();
        stream.Seek(start);
        auto geometry = std::make_unique<phBoundGeometry>();
        // ReadOldBinary answers 1 on success and negative codes on refusal, so a plain truth test
        // would take a failure for a loaded mesh.
        if (geometry->ReadOldBinary(stream, tokenizer.GetName(), nullptr) > 0)
            return geometry.release();
        coreWarningf("phBound:Load - invalid binary boundgeometry '%s'", tokenizer.GetName());
        return nullptr;
    }
    const int kind = tokenizer.GetInt();
    // A narrower choice than CreateOfKind offers: kind 9, an octree, could be created but is
    // refused here, while 11 is accepted.
    const bool built = kind == phBound::kSphere || kind == phBound::kHotdog || kind == phBound::kBox ||
                       kind == phBound::kGeometry || kind == phBound::kOTGrid;
    phBound* bound = built ? CreateOfKind(kind) : nullptr;
    if (!bound) {
        coreWarningf("phBound:Load - unknown type");
        return nullptr;
    }
    std::unique_ptr<phBound> owned(bound);
    return owned->LoadBinary(tokenizer) ? owned.release() : nullptr;
}

phBound* Load(datAsciiTokenizer& tokenizer)
{
    const int version = ReadTextVersion(tokenizer);
    // Version 1.01 is recognised but refused here, unlike in LoadTextFile, which passes the file
    // name on to phBoundGeometry.
    if (version == 0) {
        coreWarningf("phBound:Load - unknown file version");
        return nullptr;
    }
    if (version != kVersion) {
        coreWarningf("phBound:Load - unknown version");
        return nullptr;
    }
    tokenizer.MatchToken("type:");
    char word[kWordSize];
    tokenizer.GetToken(word, sizeof word);
    // Opened before the bound is created and held until the body is read, so both allocations fall
    // in the bound bucket.
    memBucketScope bucket(kBoundBucket);
    const int kind = KindOfWord(word, kTokenizerTypes, sizeof kTokenizerTypes / sizeof kTokenizerTypes[0]);
    phBound* bound = kind >= 0 ? CreateOfKind(kind) : nullptr;
    if (!bound) {
        coreWarningf("phBound:Load - unknown type '%s'", word);
        return nullptr;
    }
    return ReadTextBody(bound, tokenizer);
}

void WriteHeader_110(datAsciiTokenizer& tokenizer, const phBound& bound)
{
    // The line is looked up before anything is written, so an unknown kind leaves no half-written
    // header.
    const char* line = TypeLine(bound.GetKind());
    if (!line) {
        coreFatalf("WriteHeader_110: unknown bound type");
        return;
    }
    tokenizer.PutFormatted("version: 1.10\n");
    tokenizer.PutFormatted("%s", line);
}

// Only version 110 is accepted. The answer is that of the body writer, so after a false from it
// the header is already in the output.
bool Save(datAsciiTokenizer& tokenizer, const phBound& bound, int version)
{
    if (version != kVersion) {
        coreWarningf("phBound:Save ASCII - unknown version");
        return false;
    }
    WriteHeader_110(tokenizer, bound);
    return bound.SaveText(tokenizer);
}

bool SaveBinary(datAsciiTokenizer& tokenizer, const phBound& bound)
{
    // LoadBinary reads these two integers back in this order; together they are its kHeaderBytes.
    tokenizer.PutInt(kVersion);
    tokenizer.PutInt(bound.GetKind());
    return bound.SaveBinary(tokenizer);
}

}   // namespace phBoundFile
