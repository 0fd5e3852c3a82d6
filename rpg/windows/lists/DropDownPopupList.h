#pragma once
// CJDropDownPopupList: the open list of a drop-down control, a modal list box on the root
// window. A release on a leaf, Enter or F4 chooses; a press outside or Escape cancels; losing
// the focus closes it, except while it opens a folder. Its notices go to its drop-down control,
// held by id: a pop-up whose control is gone or has dismissed it tells no one. Main thread only.

#include "rpg/windows/lists/ListBox.h"

class CJDropDownList;

class CJDropDownPopupList : public CJListBox {
public:
    CJDropDownPopupList(CJWindow* parent, CJDropDownList* owner, CJListSource* source, CJListFilter* filter);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool MouseDown(std::int32_t button, POINT point) override;
    bool MouseUp(std::int32_t button, POINT point) override;
    bool Key(std::uint32_t code) override;
    void SetActive(bool active) override;
    void Notify(std::int32_t code) override;
    void Expand(std::uint32_t index) override;

    // Scrolls so that the selected row stands in the middle.
    void CentreSelection();

private:
    friend class CJDropDownList;
    CWindowRef<CJDropDownList> m_owner;  // null once dismissed
    bool                       m_bKeepOpen = false;
};
