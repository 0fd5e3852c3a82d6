/*
 * Builds the window that edits the shared network options and keeps the options, the sliders and
 * the model preview in step. The constructor loads the options and fills the controls from them.
 * Slider changes arrive through NotifyParent and go straight into the options and the preview's
 * hues. The name is taken from its edit field only in the destructor, which then saves everything
 * and passes the result on for the network session.
 */
#include "rpg/screens/options/NetworkOptionsWindow.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/ModelPreview.h"
#include "rpg/screens/options/NetGameOptions.h"
#include "rpg/session/net/Connection.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/Slider.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/views/BrowsableImageView.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/EntityHueRemap.h"

#include <algorithm>

namespace {

CLocalizedCaption s_Title("Network Options");
CLocalizedCaption s_PlayerName("Player Name:");
CLocalizedCaption s_Colour1("Color 1:");
CLocalizedCaption s_Colour2("Color 2:");
CLocalizedCaption s_Close("Close");

constexpr std::int32_t kAtTopLeft = 1, kBelowOther = 7, kCentredBelow = 12, kRightOfPrevious = 14,
                       kRightOfPreviousLarge = 16;
constexpr std::int32_t kLabelEndsAtX = 2;
constexpr std::int32_t kEditWidth = 230;
constexpr char         kPreviewModel[] = "Caldwick Multiplayer";

// A colour row below `above`: its label, as wide as `labelWidth` and ending at its right edge,
// and a slider over the hues set to `hue`. Answers the label, which the next row goes below.
CJStaticText* AddColourRow(CJWindow& window, const CStr& caption, CJWindow* above, std::int32_t labelWidth,
                           std::int32_t hue, CJSlider*& slider)
{
    auto* label = new CJStaticText(&window, caption);
    label->SetAlignment(kLabelEndsAtX);
    window.AddChildAtBack(label, kBelowOther, above, kDefaultDistance, kDefaultDistance, 0);
    label->SetWidth(labelWidth);
    // Positions count from 0, so 316 of them are needed to reach hue 315.
    slider = new CJSlider(&window, CNetGameOptions::kMaxHue + 1, 1);
    // The settings may hold any integer, so the hue is pulled into range first: 400 becomes 315
    // and -5 becomes 0.
    slider->SetPosition(std::clamp(hue, 0, CNetGameOptions::kMaxHue), true);
    // Placed relative to the previous control, so the label has to be added just before the
    // slider.
    window.AddChildAtBack(slider, kRightOfPreviousLarge, nullptr, kDefaultDistance, kDefaultDistance, 0);
    return label;
}

}  // namespace

CNetworkOptionsWindow::CNetworkOptionsWindow(CJWindow* parent) : CJReplacingWindow(parent, s_Title)
{
    CNetGameOptions& options = GetNetGameOptions();
    // Loaded before any control is built, because the edit field and the sliders take their
    // starting values from the options.
    options.Load();
    auto* nameLabel = new CJStaticText(this, s_PlayerName);
    AddChildAtBack(nameLabel, kAtTopLeft, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pName = new CJTextEdit(this, options.m_Name.GetCString());
    m_pName->SetMaximumLength(CNetGameOptions::kMaxNameLength);
    AddChildAtBack(m_pName, kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);

    m_pPreview = new CWindowedBrowsableImage(this, &GetModelList(), &CModelPreview::Create, kPreviewModel);
    AddChildAtBack(m_pPreview, kBelowOther, nameLabel, kDefaultDistance, kDefaultDistance, 0);

    // The colour labels stand in the name label's column, so the sliders start where the name does.
    CJStaticText* colour1 =
        AddColourRow(*this, s_Colour1, m_pPreview, nameLabel->GetWidth(), options.m_nColour1, m_pColour1);
    AddColourRow(*this, s_Colour2, colour1, nameLabel->GetWidth(), options.m_nColour2, m_pColour2);
    // Needs the preview and both sliders to exist. It also copies the clamped slider positions
    // back, so an out-of-range stored hue is replaced in the options as soon as the window opens.
    ColourPreview();

    // The name and the sliders share one width; placing the name again makes room for it, and the
    // preview stands centred over the name.
    m_pName->SetWidth(kEditWidth);
    m_pColour1->SetWidth(kEditWidth);
    m_pColour2->SetWidth(kEditWidth);
    m_pName->Place(kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // Reads the name's rectangle, so it has to follow the Place above. With the name's left edge
    // at 100 and a preview 130 wide, the preview goes to 100 + (230 - 130) / 2 = 150.
    m_pPreview->SetX(m_pName->GetRect().left + (kEditWidth - m_pPreview->GetWidth()) / 2);

    m_pClose = new CJButton(this, s_Close);
    AddChildAtBack(m_pClose, kCentredBelow, nullptr, 0, 6, 0);
    // One button is both default and cancel: there is nothing to discard, since the destructor
    // saves however the window was closed.
    SetDefaultButton(m_pClose);
    SetCancelButton(m_pClose);
    BringChildToFront(m_pName);
    AssignHotKeys();
}

CNetworkOptionsWindow::~CNetworkOptionsWindow()
{
    CNetGameOptions& options = GetNetGameOptions();
    // Typing does not touch the options, so the name must be fetched here before Save and
    // ToPlayerOptions read it. The hues are already current, as ColourPreview stores them at each
    // change.
    options.m_Name = m_pName->GetCaption();
    options.Save();
    CPlayerOptions local;
    options.ToPlayerOptions(local);
    CClientOptionsToServerBlockReader::Get().SendChanged(local);
}

CModelPreview* CNetworkOptionsWindow::ModelPreview() const
{
    // Null when the view's image is absent or of another type, so callers test the result before
    // using it.
    return dynamic_cast<CModelPreview*>(m_pPreview->GetImage());
}

void CNetworkOptionsWindow::ColourPreview()
{
    CNetGameOptions& options = GetNetGameOptions();
    // The options take the hues before the preview is looked at, so a choice is kept even when
    // there is no model or entity to tint.
    options.m_nColour1 = m_pColour1->GetPosition();
    options.m_nColour2 = m_pColour2->GetPosition();
    CModelPreview* preview = ModelPreview();
    if (CEntityBase* entity = preview ? preview->GetEntity() : nullptr)
        SetEntityRemapHues(*entity, static_cast<float>(options.m_nColour1), static_cast<float>(options.m_nColour2));
}

void CNetworkOptionsWindow::AnimatePreview()
{
    if (CModelPreview* preview = ModelPreview()) preview->PickSequence(false);
}

void CNetworkOptionsWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // Controls are told apart by comparing the sender with the stored pointers, and the code must
    // match too. Whatever is not handled here goes to the base class, so its own notifications
    // keep working.
    if (sender == m_pClose && code == kNotifyClicked) RequestClose();
    else if (sender == m_pPreview && code == kNotifyClicked) AnimatePreview();
    else if ((sender == m_pColour1 || sender == m_pColour2) && code == kNotifyChanged) ColourPreview();
    else CJReplacingWindow::NotifyParent(sender, code);
}
