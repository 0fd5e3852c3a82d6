#include "rpg/windows/themes/SkinTheme.h"

#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/windows/base/Window.h"
#include "rpg/windows/themes/ClassicTheme.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CSkinTheme, CObject, 0.0f)

void CSkinTheme::RegisterProperties(CClassInfo&) {}

CFont* CJFramePainter::GetHeadingFont() const { return m_window.GetFont(); }

namespace {

// Theme files carry the extension "JWindowSkin"; a folder without any is scanned for
// "property" files instead, and the entries then load from those.
class CSkinThemeList : public CNamedResourceList<CSkinTheme> {
public:
    CSkinThemeList() : CNamedResourceList<CSkinTheme>(kSkinExtension, nullptr) {}

protected:
    void ScanFolder(const char* folderText, UINT scanFlags) override
    {
        m_pszFound = kSkinExtension;
        CNamedResourceList<CSkinTheme>::ScanFolder(folderText, scanFlags);
        if (CNamedResourceList<CSkinTheme>::GetCount() != 0) return;
        m_pszFound = kPropertyExtension;
        CStr base(GetCategoryFolder());
        if (base.IsNotEmpty()) base.AppendChar('/');
        AddScannedNames(GetScanFolder(), kPropertyExtension, base, scanFlags);
        FinishScan();
    }
    CObject* LoadItem(const char* folder, const char* name, CObject** slot) override
    {
        CStr path(folder);
        path.Append(name);
        path.AppendChar('.');
        path.Append(m_pszFound);
        return LoadObjectFromFile(path, 0, true, slot);
    }
    const char* GetSourceExtension() const override { return m_pszFound; }

private:
    static constexpr const char* kSkinExtension     = "JWindowSkin";
    static constexpr const char* kPropertyExtension = "property";
    const char*                  m_pszFound         = kSkinExtension;
};

} // namespace

CNamedResourceList<CSkinTheme>& GetSkinThemeList()
{
    static CSkinThemeList list;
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
