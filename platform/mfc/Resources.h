#pragma once
// The resources of a framework application: its dialog templates and bitmaps, and its string
// table (kept by the Windows stand-in's module: `StringResource` entries, read with
// `LoadStringA`).
//
// The program describes templates and bitmaps as static tables and hands the framework one
// `ResourceTable` at start (`AfxSetResourceTable`); the framework keeps the pointer and never
// copies or frees the data. Look-ups of unknown ids answer "missing" (null, or false).
// Positions in dialog templates are dialog units; the back end turns them into pixels from
// its font (`MapDialogRect`).

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <span>
#include <string>

// Control styles (window styles are in Win32Types.h and Window.h).
constexpr DWORD ES_MULTILINE   = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_READONLY    = 0x0800;
constexpr DWORD BS_MULTILINE   = 0x2000;
constexpr DWORD SS_CENTER      = 0x0001;
constexpr DWORD SS_SUNKEN      = 0x1000;
constexpr DWORD CBS_DROPDOWN   = 0x0002;
constexpr DWORD CBS_SORT       = 0x0100;

// The id of controls that nobody addresses.
constexpr int IDC_STATIC = -1;

enum class ControlKind : std::uint8_t {
    Static,         // text
    Picture,        // a bitmap resource
    EtchedLine,     // a horizontal line
    GroupBox,       // a frame with a caption
    PushButton,
    DefPushButton,  // the dialog's default button (Enter)
    CheckBox,       // automatic
    RadioButton,    // automatic; WS_GROUP starts a group
    Edit,
    ComboBox,       // with an edit field
};

struct DialogControl {
    int         id;
    ControlKind kind;
    const char* text;
    int         x, y, cx, cy;  // dialog units
    DWORD       style;         // WS_VISIBLE for a control shown at creation
    UINT        bitmap = 0;    // Picture: the bitmap resource
};

struct DialogTemplate {
    UINT        id;
    const char* caption;
    int         cx, cy;     // dialog units
    DWORD       style;      // WS_CHILD for pages, WS_POPUP | WS_CAPTION | WS_SYSMENU for frames;
                            // WS_VISIBLE for a modeless dialog shown at creation
    const char* fontName;
    int         fontSize;   // points
    std::span<const DialogControl> controls;
};

struct BitmapResource {
    UINT                 id;
    int                  width, height;
    const std::uint32_t* pixels;  // 0x00RRGGBB, rows top to bottom
};

struct ResourceTable {
    std::span<const DialogTemplate> dialogs;
    std::span<const BitmapResource> bitmaps;
};

void                  AfxSetResourceTable(const ResourceTable* table);
const DialogTemplate* AfxFindDialogTemplate(UINT id);
const BitmapResource* AfxFindBitmap(UINT id);
// Copies string `id` into `out`; false (and `out` emptied) when the table has none.
bool                  AfxLoadString(UINT id, std::string& out);
