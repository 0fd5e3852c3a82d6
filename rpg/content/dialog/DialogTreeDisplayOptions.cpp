/*
 * Registers the conversation options' theme and font fields under the names used in the designers'
 * files, and finds the one object that holds them. GetDialogTreeDisplayOptions searches the
 * general object list by name and remembers the index; an entry that is absent or of another class
 * is replaced by a default-built object. Font fields hold list indices, which become fonts only
 * when a getter is called.
 */
#include "rpg/content/dialog/DialogTreeDisplayOptions.h"

#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/windows/themes/SkinTheme.h"

IMPLEMENT_CLASS_INFO(CDialogTreeDisplayOptions, CObject, 1.0f)

namespace {

CFont* FontAt(std::uint32_t index) { return index != 0 ? GetFontList()->GetAt(index) : nullptr; }

}  // namespace

void CDialogTreeDisplayOptions::RegisterProperties(CClassInfo& info)
{
    using C = CDialogTreeDisplayOptions;
    // A theme list without "QURN" leaves the theme at the list's first entry instead of ending the game.
    auto* theme = new CVirtualArrayItemProperty("Dialog Window Skin Theme", MemberOffset(&C::m_nSkinTheme), 4, 1,
                                                &GetSkinThemeList(), "QURN", nullptr);
    theme->SetTolerant(true);
    info.AddProperty(theme);
    const auto font = [&info](const char* name, std::uint32_t C::*field) {
        info.AddProperty(new CVirtualArrayItemProperty(name, MemberOffset(field), 4, 1, GetFontList(), nullptr, nullptr));
    };
    font("NPC Dialog Window Font", &C::m_nNodeFont);
    font("NPC Dialog Chat Font", &C::m_nNodeChatFont);
    font("Players Reply Window Font", &C::m_nReplyFont);
    font("Players Reply Chat Font", &C::m_nReplyChatFont);
    font("Dialog Balloon Font", &C::m_nBalloonFont);
}

CFont* CDialogTreeDisplayOptions::GetNodeFont() const { return FontAt(m_nNodeFont); }
CFont* CDialogTreeDisplayOptions::GetReplyFont() const { return FontAt(m_nReplyFont); }

const CDialogTreeDisplayOptions& GetDialogTreeDisplayOptions()
{
    // ~0u is past the end of the list, so the first call searches; with index 7 in a list of 12,
    // later calls go straight to GetAt.
    static std::uint32_t s_nIndex = ~0u;
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    if (s_nIndex >= list.GetCount()) s_nIndex = list.FindOrReport("Dialog Tree Display Options", 0);
    CObject* object = s_nIndex < list.GetCount() ? list.GetAt(s_nIndex) : nullptr;
    // The list holds plain CObject entries, so the class is checked before the downcast.
    if (object && object->IsKindOf(CDialogTreeDisplayOptions::GetStaticClassInfo()))
        return *static_cast<CDialogTreeDisplayOptions*>(object);
    static CDialogTreeDisplayOptions s_defaults;
    return s_defaults;
}
