/*
 * Keeps one process-wide clipboard in a lazily built `State()`, with a map from format to owned
 * block. Writers allocate a block, lock it, fill it and hand it to `SetClipboardData`, and readers
 * get the stored handle back. `CF_TEXT` also passes through the back end, so its map entry is only
 * the block last set or read. Emptying, setting and getting all need `OpenClipboard` first.
 */
#include "platform/win32/ui/Clipboard.h"

#include "platform/win32/internal/Win32Backend.h"
#include "platform/win32/system/LastError.h"

#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// What an `HGLOBAL` points to. The vector is never resized after `GlobalAlloc`, so a pointer from
// `GlobalLock` holds until the block is freed, and unlocking has nothing to undo.
struct GlobalBlock {
    std::vector<unsigned char> bytes;
};

// Declared ahead because the destructor of `ClipboardState` calls it before its definition.
HGLOBAL FreeBlock(HGLOBAL block);

struct ClipboardState {
    ~ClipboardState()
    {
        for (auto& entry : blocks) FreeBlock(entry.second);
    }
    bool                        open = false;
    std::map<UINT, HGLOBAL>     blocks;        // formats other than CF_TEXT, and CF_TEXT as last read
    std::vector<std::string>    formatNames;   // index i is format 0xC000 + i
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

void FreeBlockOf(UINT format)
{
    ClipboardState& state = State();
    auto found = state.blocks.find(format);
    if (found == state.blocks.end()) return;
    GlobalFree(found->second);
    state.blocks.erase(found);
}

HGLOBAL FreeBlock(HGLOBAL block)
{
    delete static_cast<GlobalBlock*>(block);
    return nullptr;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    auto* block = new GlobalBlock;
    // `resize` zero-fills, so a new block reads as zeros.
    block->bytes.resize(bytes);
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!block) return nullptr;
    auto* b = static_cast<GlobalBlock*>(block);
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) { return block ? TRUE : FALSE; }

std::size_t GlobalSize(HGLOBAL block) { return block ? static_cast<GlobalBlock*>(block)->bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL block) { return FreeBlock(block); }

BOOL OpenClipboard(HWND)
{
    if (State().open) return FALSE;
    State().open = true;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!State().open) return FALSE;
    State().open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& state = State();
    if (!state.open) return FALSE;
    for (auto& [format, block] : state.blocks) GlobalFree(block);
    state.blocks.clear();
    ActiveBackend().PutClipboardText(std::string());
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE block)
{
    ClipboardState& state = State();
    // A refused call returns before the block is stored, so the caller still owns it.
    if (!state.open || !block) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    FreeBlockOf(format);
    if (format == CF_TEXT) {
        const auto& bytes = static_cast<GlobalBlock*>(block)->bytes;
        // Text ends at the first zero byte, or at the block's end if there is none: a 10-byte
        // block holding "abc" and then a zero gives length 3.
        const void* end = std::memchr(bytes.data(), 0, bytes.size());
        const std::size_t length = end ? static_cast<const unsigned char*>(end) - bytes.data() : bytes.size();
        ActiveBackend().PutClipboardText(std::string(reinterpret_cast<const char*>(bytes.data()), length));
    }
    state.blocks[format] = block;
    return block;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& state = State();
    if (!state.open) return nullptr;
    if (format == CF_TEXT) {
        // The system's text may have changed since it was last read: read it again.
        FreeBlockOf(CF_TEXT);
        std::string text;
        // Empty text counts as no data. The block from the previous read is already freed here, so
        // its handle is dead even when this answers null.
        if (!ActiveBackend().GetClipboardText(&text) || text.empty()) return nullptr;
        // One byte more for the terminator: "abc" takes 4 bytes.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        state.blocks[CF_TEXT] = block;
        return block;
    }
    auto found = state.blocks.find(format);
    return found == state.blocks.end() ? nullptr : found->second;
}

UINT RegisterClipboardFormatA(const char* name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Ids are positions in this list, which only grows, so an id stays valid for the whole run.
    // The first name gets 0xC000, the second 0xC001, and repeating the first in another case gives
    // 0xC000 again.
    std::vector<std::string>& names = State().formatNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
    names.emplace_back(name);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}
