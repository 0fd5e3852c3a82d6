/*
 * Runs the folder dialog through the active back end and hands the result back as task memory
 * holding a plain path. SHBrowseForFolderA turns the caller's BROWSEINFOA into a request whose
 * hooks call the caller's callback while the dialog runs. SHGetPathFromIDListA later reads the
 * path out of that memory.
 */
#include "platform/shell/FolderBrowser.h"

#include "platform/mfc/Wnd.h"
#include "platform/mfc/internal/MfcBackend.h"

#include <cstring>

// An item list here is the folder's terminated path in memory from the task allocator.
namespace {

const char* PathOf(const ITEMIDLIST* items) { return reinterpret_cast<const char*>(items); }

} // namespace

ITEMIDLIST* SHBrowseForFolderA(BROWSEINFOA* info)
{
    if (!info)
        return nullptr;
    CFolderBrowser browser;
    FolderBrowseRequest request;
    request.owner   = info->pOwner ? info->pOwner->GetModel() : nullptr;
    request.title   = info->lpszTitle ? info->lpszTitle : "";
    request.editBox = (info->ulFlags & BIF_EDITBOX) != 0;
    // The callback runs before Selection() is read, because its SetSelection call is what fills
    // the value. The hooks hold references to locals, so they are good only during this call.
    request.initialSelection = [&]() {
        if (info->lpfn)
            info->lpfn(&browser, BFFM_INITIALIZED, 0, info->lParam);
        return browser.Selection();
    };
    if (info->ulFlags & BIF_VALIDATE) {
        request.validateFailed = [&](const std::string& typed) {
            return info->lpfn && info->lpfn(&browser, BFFM_VALIDATEFAILEDA, reinterpret_cast<LPARAM>(typed.c_str()),
                                            info->lParam) != 0;
        };
    }
    const std::optional<std::string> chosen = ActiveMfcBackend().BrowseForFolder(request);
    if (!chosen)
        return nullptr;

    if (info->pszDisplayName) {
        const size_t slash = chosen->find_last_of("\\/");
        const std::string name = slash == std::string::npos ? *chosen : chosen->substr(slash + 1);
        // strncpy leaves no terminator when the name fills the count, hence the explicit one
        // below.
        std::strncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
        info->pszDisplayName[MAX_PATH - 1] = '\0';
    }
    void* memory = CoTaskMemAlloc(chosen->size() + 1);
    if (!memory)
        return nullptr;
    std::memcpy(memory, chosen->c_str(), chosen->size() + 1);
    return static_cast<ITEMIDLIST*>(memory);
}

BOOL SHGetPathFromIDListA(const ITEMIDLIST* items, char* path)
{
    if (!items || !path)
        return FALSE;
    const size_t length = std::strlen(PathOf(items));
    // The terminator needs a place too, so a path of exactly MAX_PATH characters is refused.
    if (length == 0 || length >= MAX_PATH) {
        path[0] = '\0';
        return FALSE;
    }
    std::memcpy(path, PathOf(items), length + 1);
    return TRUE;
}
