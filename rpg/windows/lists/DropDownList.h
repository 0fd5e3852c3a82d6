#pragma once
// CJDropDownList: a one-row list box showing the chosen item, a button with a down-pointing
// triangle at its right end, and, while open, a pop-up list on the root window under the
// control (above it when there is no room below). The shown row looks like an edit field with
// type-ahead; the button, F4 and the arrow keys open the pop-up. CJDropDownPicker shows a plain
// row that a left press opens too. Both tell their parent code 1 when the chosen item changes
// and code 0 when a choice is confirmed in the pop-up (or on Enter, when asked to). The pop-up
// belongs to the root window, which may destroy it first; the control and its pop-up hold each
// other by id, and a control that ends destroys its open pop-up. Main thread only.

#include "rpg/windows/base/Window.h"

class CJButton;
class CJDropDownPopupList;
class CJListBox;
class CJListFilter;
class CVirtualArrayBase;

class CJDropDownList : public CJWindow {
public:
    // maximumWidth in font units, for list and button together.
    CJDropDownList(CJWindow* parent, CVirtualArrayBase* array, std::uint32_t maximumWidth, CJListFilter* filter);
    ~CJDropDownList() override;

    bool        MouseDown(std::int32_t button, POINT point) override;
    bool        MouseUp(std::int32_t button, POINT point) override;
    bool        Key(std::uint32_t code) override;
    void        NotifyParent(CJWindow* sender, std::int32_t code) override;
    void        BringChildToFront(CJWindow* child) override;
    void        SetCaption(const char* text) override;
    const char* GetCaptionText() const override;
    void        SetRect(const RECT& rect) override;

    virtual std::int32_t GetSelectedId() const;
    virtual void         GetSelectedText(CStr& out) const;
    virtual CJButton*    CreateButton();

    void Open();
    void SelectId(std::int32_t id, bool silent);
    void Reload();
    void SetEnterNotifies(bool on) { m_bEnterNotifies = on; }

    CJListBox*           GetList() const { return m_pList; }
    // The open pop-up, or null.
    CJDropDownPopupList* GetPopup() const;
    CJButton*            GetButton() const { return m_pButton; }

protected:
    CJDropDownList(CJWindow* parent, CVirtualArrayBase* array, std::uint32_t maximumWidth, CJListFilter* filter,
                   bool openOnClick);

private:
    friend class CJDropDownPopupList;
    void Construct(CVirtualArrayBase* array, std::uint32_t maximumWidth, CJListFilter* filter);
    // The pop-up goes (at the next update) and is forgotten at once.
    void DismissPopup();
    // A choice made in the pop-up, or the pop-up cancelled.
    void PopupChose();
    void PopupCancelled();

    CJListBox*           m_pList = nullptr;   // owned: a child
    CWindowRef<CJDropDownPopupList> m_popup;  // a child of the root while open
    CJButton*            m_pButton = nullptr; // owned: a child
    std::int32_t         m_nMaximumWidth = 0;
    bool                 m_bOpenOnClick = false;
    bool                 m_bEnterNotifies = false;
    std::int32_t         m_nSavedId = -1;
};

class CJDropDownPicker : public CJDropDownList {
public:
    CJDropDownPicker(CJWindow* parent, CVirtualArrayBase* array, std::uint32_t maximumWidth, CJListFilter* filter);
};
