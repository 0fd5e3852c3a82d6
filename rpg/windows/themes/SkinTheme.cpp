#include "rpg/windows/themes/SkinTheme.h"

#include "rpg/core/objects/resources/FallbackResourceList.h"
#include "rpg/windows/base/Window.h"
#include "rpg/windows/themes/ClassicTheme.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CSkinTheme, CObject, 0.0f)

void CSkinTheme::RegisterProperties(CClassInfo&) {}

CFont* CJFramePainter::GetHeadingFont() const { return m_window.GetFont(); }

CNamedResourceList<CSkinTheme>& GetSkinThemeList()
{
    // Theme files carry the extension "JWindowSkin"; a folder without any is scanned for
    // "property" files instead, and the entries then load from those.
    static TFallbackResourceList<CSkinTheme> list("JWindowSkin", "property");
    return list;
}

CSkinTheme* GetSkinTheme(std::uint32_t index)
{
    CNamedResourceList<CSkinTheme>& list = GetSkinThemeList();
    return list.GetAt(index < list.GetCount() ? index : 0);
}

CSkinTheme* FindSkinTheme(const char* name)
{
    CNamedResourceList<CSkinTheme>& list = GetSkinThemeList();
    return GetSkinTheme(list.FindOrReport(name, 0));
}

CSkinTheme* GetDefaultTheme()
{
    static CJWindowClassicTheme theme;
    return &theme;
}
