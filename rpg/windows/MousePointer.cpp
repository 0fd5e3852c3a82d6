#include "rpg/windows/MousePointer.h"

#include "rpg/core/shell/GameServices.h"

#include "platform/win32/ui/Cursor.h"

namespace {

void ShowArrow(bool arrow) { SetCursor(arrow ? LoadCursorA(nullptr, IDC_ARROW) : nullptr); }

// Hands the shell and the game object the pointer's fields and operations.
const bool g_registered = [] {
    CMousePointer& pointer = CMousePointer::GetInstance();
    SGameServices& shell = GetGameServices();
    shell.pointerInput = &pointer;
    shell.chooseCursor = [] { CMousePointer::GetInstance().OnSetCursor(); };
    GetGameServices().setPointerAppInactive = [](bool inactive) {
        if (inactive)
            CMousePointer::GetInstance().SetAppInactive();
        else
            CMousePointer::GetInstance().ClearAppInactive();
    };
    return true;
}();

} // namespace

CMousePointer& CMousePointer::GetInstance()
{
    static CMousePointer pointer;
    return pointer;
}

void CMousePointer::SetAppInactive() { m_bAppInactive = true; }

void CMousePointer::ClearAppInactive() { m_bAppInactive = false; }

bool CMousePointer::Show()
{
    const bool wasHidden = m_bHidden;
    m_bHidden = false;
    ShowArrow(m_bAppInactive);
    return wasHidden;
}

void CMousePointer::OnSetCursor()
{
    if (m_bHidden)
        ShowArrow(m_bAppInactive || m_pCursorSequence == nullptr);
    else
        ShowArrow(m_bAppInactive);
}
