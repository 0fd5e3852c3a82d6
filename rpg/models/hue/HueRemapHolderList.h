#pragma once
// The hue-remap holder list and hue-remappable frames.
//
// The list names every hue remapper of the game ("Resources|Player Data/Hue Remappers": the file
// Resources/Player Data/Hue Remappers/Red.HueRemapHolder.txt gives the entry
// Player Data/Hue Remappers/Red), each a text object file loaded on first use. A hue-remappable
// frame keeps a plain frame and one remapped copy, made again only when the remapper asked for
// changes.
//
// Contract: an index past the end of the list stands for entry 0. A frame asked for a remapper
// that the list cannot give (an empty list, an unreadable entry) answers its plain frame. Main
// thread only.

#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"

#include <cstdint>
#include <memory>

class CHueRemapHolderList : public CNamedResourceList<CHueRemapHolder> {
public:
    CHueRemapHolderList() : CNamedResourceList<CHueRemapHolder>("HueRemapHolder.txt", "property") {}

    // The holder; an index past the end gives entry 0; null for an empty list or unreadable entry.
    CHueRemapHolder* GetAt(std::uint32_t index);
};

CHueRemapHolderList& GetHueRemapHolderList();

class CHueRemappableFrame {
public:
    CFrame& GetPlainFrame() { return m_plain; }
    // The plain frame for index 0; else the copy remapped by holder `index` of the list.
    CFrame* GetFrame(std::uint32_t index);
    // How many remapped copies were made (one per change of remapper).
    std::uint32_t GetRemapCount() const { return m_nRemaps; }

private:
    std::uint32_t           m_nLastIndex = 0;
    CFrame                  m_plain;
    std::unique_ptr<CFrame> m_pRemapped;
    std::uint32_t           m_nRemaps = 0;
};
