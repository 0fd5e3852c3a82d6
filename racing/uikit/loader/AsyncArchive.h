#pragma once
// The front end's paged archive and what stands beside it, as bytes (the tool that makes
// "ui_asyncx.dat" and the tests share it).
//
// A vehicle or a large texture is one resource file (".rsc"): the tag "rsc" and a zero byte,
// the entry count, 8-byte entries {offset, kind} and a closing offset, then the entries. Each
// entry is a whole file the engine's readers take: a model file (kind 1), a texture file
// (kind 2) or a RIFF palette file (kind "PAL0", a palette variant "<texture>-<letter>" of a
// colour-mapped texture), so that nothing in the image is a pointer. Its name index (".rnt") lists the base
// names (lower case) with their kinds and entry numbers. The archive is the optimized archive
// ("QWIB", directory at 2048) with every member on a 2048-byte boundary, so that the pager can
// read a member's sectors straight into a cache buffer. Everything is made in a fixed order
// with no time stamps: the same input gives the same bytes.

#include "racing/zel/src/dat/Resource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Files by path, in path order.
using vlUiArchiveFiles = std::map<std::string, std::string>;

enum vlUiResourceKind : std::uint32_t {
    kUiModelFile = 1,
    kUiTextureFile = 2,
    kUiPaletteFile = datFourCC('P', 'A', 'L', '0'),
};

struct vlUiResourceEntry {
    std::string      name;   // base name: no folder, no extension
    vlUiResourceKind kind;
    std::string      bytes;
};

// One vehicle of the archive: its files named as the loader asks for them
// ("<car>_body_ui_h", "<car>_wheels_ui_h", the textures and their "-a".."-e" variants, as
// textures or palettes).
struct vlUiArchiveResource {
    std::string                    name;   // the vehicle's name, or the texture's
    std::vector<vlUiResourceEntry> entries;
};

// True when the block (`size` bytes, a page-in's whole sectors) starts as such a resource file
// and holds only model, texture and palette files, each palette file whole and readable (a
// damaged one is reported); the other entries' offsets are checked when it is fixed up.
bool vlUiCheckBlock(const std::uint8_t* bytes, std::uint32_t size);

std::string vlUiResourceImage(const std::vector<vlUiResourceEntry>& entries);
std::string vlUiResourceNames(const std::vector<vlUiResourceEntry>& entries);
std::string vlUiPackSectors(const vlUiArchiveFiles& members);

// "ui_asyncx.dat" with "frontend_<vehicle>.rsc" and "<texture>.rsc"; beside it the name indexes
// "resource/vehicle/frontend_<vehicle>.rnt" and "resource/fetextures/<texture>.rnt", and the
// same resource files loose for the synchronous mode ("resource_x/vehicle/frontend_<vehicle>.rsc"
// with its ".rnt", "resource_x/fetextures/<texture>.rsc" with its ".rnt").
vlUiArchiveFiles vlUiAsyncArchive(const std::vector<vlUiArchiveResource>& vehicles,
                                  const std::vector<vlUiArchiveResource>& textures);
