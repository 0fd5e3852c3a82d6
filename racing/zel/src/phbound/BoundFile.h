#pragma once
// The bound factory and the bound files.
//
// Text bound file (folder "bound", extension "bnd"), blank-separated words, ';' comments:
//   version: 1.1|1.10
//   type: SPHERE|HOTDOG|BOX|GEOMETRY|OCTREE|QUADTREE|OTGRID|FORCESPHERE|COMPOSITE (any case)
//   <the kind's text body>
// Binary bound file (extension "bbnd"), little-endian: s32 version 110, s32 kind (0, 1, 2, 3 or
// 11), then the kind's binary body. A binary file is preferred over a text file of the same name.
// The writer puts "version: 1.10" and the kind's type line ("type: sphere", ...) before the body.
//
// Every failure answers none after a warning; a bound that failed to read its body is deleted.
// Kinds this engine does not build yet are refused like unknown ones. Bodies are checked
// before use: a binary body shorter than its fixed part is refused, and sizes must be finite
// and not negative. Header words other than the expected keywords end the process through the
// tokenizer. Everything a load allocates is counted in the heap's memory bucket kBoundBucket.
// Main thread only.

#include <cstdint>

class datAsciiTokenizer;
class phBound;
class Stream;

namespace phBoundFile {

constexpr int           kVersion = 110;
constexpr std::uint32_t kWarnMissingFile = 0x20;
constexpr std::uint16_t kBoundBucket = 3;   // the memory bucket of bounds being made

// A new, empty bound of the kind (a sphere of radius 1); none for kinds not built.
phBound* CreateOfKind(int kind);
// The bound of that name from its binary or its text file.
phBound* Load(const char* name);
phBound* LoadFile(const char* name);
// A text bound file from an open stream, as LoadFile reads it (every type word is taken); the
// stream stays open.
phBound* LoadTextFile(const char* name, Stream* stream);
// Header and body from an open text tokenizer; force fields and composites are not taken here.
phBound* Load(datAsciiTokenizer& tokenizer);
// Header and body of a binary bound file from an open binary tokenizer over `size` bytes.
phBound* LoadBinary(datAsciiTokenizer& tokenizer, int size);
bool     Save(datAsciiTokenizer& tokenizer, const phBound& bound, int version);
bool     SaveBinary(datAsciiTokenizer& tokenizer, const phBound& bound);
void     WriteHeader_110(datAsciiTokenizer& tokenizer, const phBound& bound);

// The physics warning mask, all bits set at start; bit 0x20 reports missing bound files.
std::uint32_t WarningMask();
void          SetWarningMask(std::uint32_t mask);

// Bytes left in the tokenizer's stream (for the binary readers' length checks).
int BytesLeft(datAsciiTokenizer& tokenizer);

}   // namespace phBoundFile
