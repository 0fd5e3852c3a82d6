/*
 * Answers look-ups by id from the one table the program installed, but reads strings through the
 * Win32 module call instead. Until a table is set, templates and bitmaps count as missing.
 */
#include "platform/mfc/Resources.h"

#include "platform/win32/system/processes/Module.h"

#include <algorithm>

namespace {

const ResourceTable* g_table = nullptr;

template <class T>
const T* FindById(std::span<const T> items, UINT id)
{
    // Linear search; with duplicate ids the first entry wins.
    const auto found = std::find_if(items.begin(), items.end(), [id](const T& item) { return item.id == id; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace

void AfxSetResourceTable(const ResourceTable* table) { g_table = table; }

const DialogTemplate* AfxFindDialogTemplate(UINT id)
{
    return g_table ? FindById(g_table->dialogs, id) : nullptr;
}

const BitmapResource* AfxFindBitmap(UINT id)
{
    return g_table ? FindById(g_table->bitmaps, id) : nullptr;
}

bool AfxLoadString(UINT id, std::string& out)
{
    char text[4096];
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    out.assign(text, static_cast<size_t>(length > 0 ? length : 0));
    // A string of length 0 also counts as missing.
    return length > 0;
}
