/*
 * Holds the toolkit's shared defaults in one state object and answers lookups from it, with
 * fallbacks for missing entries. PrepareToolkitResources fills the two colour sets that
 * GetShadeColour chooses from, so it must run before shades are drawn. SetResourceLists stores the
 * frame list that GetSkinTile searches, and the cursor setters fill the table that
 * GetCursorSequence reads.
 */
#include "rpg/windows/base/ToolkitState.h"

#include "rpg/core/arrays/TypedVirtualArray.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/SequenceList.h"

SToolkitState& GetToolkitState()
{
    // Built on the first call, so static initializers in other files can use it whatever their
    // order.
    static SToolkitState state;
    return state;
}

const CColor& GetDefaultHighlightColour()
{
    static const CColor highlight(63, 154, 255, 255);
    return highlight;
}

const CColor& GetShadeColour(EShade shade)
{
    const SToolkitState& state = GetToolkitState();
    // An 8-bit palette screen gets the opaque greys in place of the translucent colours.
    return GetScreenBitsPerPixel() == 8 ? state.greys[shade] : state.shades[shade];
}

namespace {

// The tile of the skin frame list under the name; null when the list or the name is missing.
CFrame* FetchTile(CTypedVirtualArray* list, const char* name)
{
    if (!list) return nullptr;
    const std::uint32_t index = list->FindIndexByName(name, 0);
    if (index == kNoIndex) return nullptr;
    CObject* item = list->GetItem(index);
    // An entry of another class counts as missing, which keeps the cast valid.
    return item && item->IsKindOf(CFrame::GetStaticClassInfo()) ? static_cast<CFrame*>(item) : nullptr;
}

} // namespace

CFrame* GetSkinTile(ESkinTile tile)
{
    static const char* const kNames[kSkinTileCount] = {"Window Texture", "Window Title Tile",
                                                       "Inactive Window Texture", "Inactive Window Title Tile"};
    CTypedVirtualArray* list = GetToolkitState().skinFrameList;
    // The range is checked before the tile indexes the name table.
    if (tile >= kSkinTileCount) return nullptr;
    if (CFrame* found = FetchTile(list, kNames[tile])) return found;
    // Inactive tiles fall back to their active counterparts, so a skin may leave them out; a
    // missing active tile answers null.
    if (tile == kTileInactiveWindowTexture) return FetchTile(list, kNames[kTileWindowTexture]);
    if (tile == kTileInactiveTitle) return FetchTile(list, kNames[kTileTitle]);
    return nullptr;
}

void PrepareToolkitResources()
{
    SToolkitState& state = GetToolkitState();
    if (state.prepared) return;
    state.prepared = true;

    // Greys in the roles of the translucent colours, matched to the palette by CColor.
    state.greys[kShadeStrongShadow] = CColor(40, 40, 40, 255);
    state.greys[kShadeShadow]       = CColor(80, 80, 80, 255);
    state.greys[kShadeLight]        = CColor(200, 200, 200, 255);
    state.greys[kShadeStrongLight]  = CColor(245, 245, 245, 255);
    state.shades[kShadeLight]        = CColor(255, 255, 255, 24);
    state.shades[kShadeStrongLight]  = CColor(255, 255, 255, 48);
    state.shades[kShadeShadow]       = CColor(0, 0, 0, 128);
    state.shades[kShadeStrongShadow] = CColor(0, 0, 0, 160);
}

void SetResourceLists(CTypedVirtualArray* iconList, CTypedVirtualArray* skinFrameList)
{
    GetToolkitState().iconList      = iconList;
    GetToolkitState().skinFrameList = skinFrameList;
}

CSequence* GetCursorSequence(std::uint32_t index)
{
    const SToolkitState& state = GetToolkitState();
    CSequence* sequence = index < kCursorTableSize ? state.cursors[index] : nullptr;
    // An index out of range or an empty entry answers entry 0, which may itself be null.
    return sequence ? sequence : state.cursors[0];
}

void SetCursorSequenceAt(std::uint32_t index, CSequence* sequence)
{
    if (index < kCursorTableSize) GetToolkitState().cursors[index] = sequence;
}

void LoadCursorSequence(std::uint32_t index, const char* name, CSequenceList* list)
{
    CSequenceList& sequences = list ? *list : GetSequenceList();
    const std::uint32_t found = sequences.FindIndexByName(name, 0);
    // A name that is not found stores null, replacing any earlier sequence, so this index then
    // answers entry 0.
    SetCursorSequenceAt(index, found < sequences.GetCount() ? sequences.GetAt(found) : nullptr);
}

const char* GetLayoutFileName()
{
    const char* file = GetToolkitState().layoutFile;
    return file ? file : ConfigFileName;
}
