// The race editor's widgets of the kit: the name keyboard with its input and the test race's
// car view, under the editor's own root.

#include "racing/vlgame/editor/RaceEditorWidgets.h"

#include "racing/uikit/loader/AsyncIo.h"
#include "racing/uikit/widgets/Keyboard.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/editor/RaceEditorOptions.h"
#include "racing/vlgame/frontend/cars/FeVehicle3d.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Input.h"

#include <string>
#include <vector>

namespace {

// The input's back key: Escape, so that Backspace only rubs out the last character.
constexpr int kBackKey = 1, kEscape = 1;

// Destroys the widget and then drops this holder's reference. The flag test skips one that was
// already destroyed by other means, and an empty reference is accepted.
template <class T>
void DestroyWidget(uiRef<T>& widget)
{
    if (widget && !(widget->GetFlags() & uiWidget::kDestroyed))
        widget->Destroy();
    widget.Reset();
}

} // namespace

vlRaceEditorWidgets::vlRaceEditorWidgets(vlUiFlowControl* carFlow) : m_root(new uiBase("reBase")), m_carFlow(carFlow)
{
    // The kit's tune files of the editor's 640 x 480 layout.
    m_root->SetTuneFolder("tune/ui/640x480");
    // A loader that already exists is used and stays its owner's; m_loader is then empty and the
    // destructor leaves the other alone.
    if (!vlUiAsyncIo::GetInstance()) {
        std::vector<std::string> cars;
        // A car without a name still gets an entry, an empty one, so that an entry's index stays
        // the car's number.
        for (int car = 0; car < vlCarNames.count; ++car)
            cars.emplace_back(vlNameOf(vlCarNames, car) ? vlNameOf(vlCarNames, car) : "");
        m_loader = std::make_unique<vlUiAsyncIo>(cars, vlFeHUB::UsesFrontEndResources());
    }

    m_keyboard = new vlUiKeyboard("reKeyboard", 0);
    m_keyboard->Build(kKeyboardRows, kKeyboardColumns, kNameBytes, "", kKeyboardLayout);
    m_keyboard->Hide(true);
    m_keyboardInput = new uiInput("reKeyboardInput");
    m_keyboardInput->SetScanCode(kBackKey, kEscape);
    m_keyboardInput->AddEventHandlerForElement(m_keyboard.Get(), uiEvent::kAllKeys, &uiWidget::StandardHandler);
    // Input and keyboard start switched off together; OpenKeyboard and CloseKeyboard keep the two
    // in step.
    m_keyboardInput->SetEnabled(false);

    m_cars = new vlFeVehicle3d("reCarVehicles", 0);
    vlUiVehicle3dType& type = m_cars->GetDisplayType(0);
    type.PosX = kCarViewLeft;
    type.PosY = kCarViewTop;
    type.Width = kCarViewSide;
    // Nameless cars get no icon, but the others keep their own car number: with car 2 nameless,
    // the icon after car 1 still carries 3.
    for (int car = 0; car < vlCarNames.count; ++car)
        if (const char* name = vlNameOf(vlCarNames, car))
            m_cars->AddIcon(vlRaceEditorOptions::kVehicles, name, 0, car);
    m_cars->PrepareForUsage();
    m_cars->SetFlowControl(m_carFlow.Get());
    m_cars->SetEnabled(false);

    // The root is built once its three widgets exist, and the tune is then loaded from the folder
    // set at the top.
    m_root->Build();
    m_root->LoadTune();
}

// The input goes before the keyboard its handler is bound to, the widgets before their root, and
// the loader last, as the car view takes its cars from it.
vlRaceEditorWidgets::~vlRaceEditorWidgets()
{
    DestroyWidget(m_cars);
    DestroyWidget(m_keyboardInput);
    DestroyWidget(m_keyboard);
    m_root.Reset();
    m_loader.reset();
}

void vlRaceEditorWidgets::Update()
{
    // Asked for anew on each update, because the loader may belong to someone else and be gone by
    // now.
    if (vlUiAsyncIo* loader = vlUiAsyncIo::GetInstance())
        loader->Update();
    m_root->Update();
}

void vlRaceEditorWidgets::Draw() { m_root->DoRendering(); }

void vlRaceEditorWidgets::OpenKeyboard(const char* text)
{
    // Clears the answer of the previous use, which would otherwise be taken for the answer to this
    // one.
    m_keyboard->accepted = false;
    m_keyboard->cancelled = false;
    m_keyboard->SetText(text);
    m_keyboard->Show(true);
    m_keyboard->ResetCursor();
    m_keyboardInput->SetEnabled(true);
    m_keyboardInput->Flush();
}

void vlRaceEditorWidgets::CloseKeyboard()
{
    m_keyboardInput->SetEnabled(false);
    m_keyboard->Hide(true);
}

// The widget's own enabled state is the only record of being open; the holder keeps no flag beside
// it.
bool vlRaceEditorWidgets::KeyboardOpen() const { return m_keyboard->IsEnabled(); }

const char* vlRaceEditorWidgets::KeyboardText() const { return m_keyboard->GetText(); }

void vlRaceEditorWidgets::ShowCars()
{
    m_cars->SetEnabled(true);
    m_cars->Reset();
}

void vlRaceEditorWidgets::CarChanged()
{
    // The flow must already stand on the new car when this is called, as the selection is read
    // from it here. The same path is passed for both path arguments, since the holder does not
    // remember the former one.
    const vlUiFlowControl::Path& path = m_carFlow->GetCurrentPath();
    m_cars->OnNavigate(0, path, path);
}

void vlRaceEditorWidgets::HideCars() { m_cars->SetEnabled(false); }
