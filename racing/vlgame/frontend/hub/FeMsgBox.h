#pragma once
// vlFeMsgBox: the front end's modal question, a text and up to four answers in a small list,
// opened over the current screen through the screen hooks (OnEnter opens, OnLeave closes).
// Opening dims the colours into message mode; both ways the text fades over
// TextFadeAnimLength and keys are ignored until the fade is over. An answer (accept on a
// selectable row, or a row clicked) posts kAnswered with the row's value and second value and,
// with close-on-answer, closes the box; once closed after an answer it posts kClosed. While it
// shows, the perimeter's first button is its accept button.
//
// Contract: main thread only. At most four answers; keys after the first null one are ignored.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/zel/src/ui/EventData.h"

class uiDynamicText;
class vlFeMsgBoxListMenu;

// The datum of an answer: the chosen row's value and second value.
class vlFeMsgBoxResult : public uiEventData {
public:
    uiEventData* CreateNew() const override { return new vlFeMsgBoxResult; }
    const char*  GetClassName() const override { return "vlFeMsgBoxResult"; }

    std::uint32_t value = 0, value2 = 0;
};

class vlFeMsgBox : public vlUiGroup {
public:
    static constexpr std::uint32_t kAnswered = 0x4001E71C;
    static constexpr std::uint32_t kClosed = 0x4001E726;
    static constexpr std::uint32_t kSecondAccept = 0xC0000BCC;
    enum State { kShown, kOpening, kClosing };

    vlFeMsgBox(const char* name, int priority);
    ~vlFeMsgBox() override;

    void        BuildContents() override;
    void        UnbuildContents() override;
    void        RegisterTuneFields(datParser& parser) override;
    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    const char* GetClassName() const override { return "vlFeMsgBox"; }
    bool        IsA(const char* name) const override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;

    void SetButtons(const char* key1, std::uint32_t value1, const char* key2 = nullptr, std::uint32_t value2 = 0,
                    const char* key3 = nullptr, std::uint32_t value3 = 0, const char* key4 = nullptr, std::uint32_t value4 = 0);
    void ShowMessage(const char* textKey, const char* key1, std::uint32_t value1, const char* key2 = nullptr,
                     std::uint32_t value2 = 0, const char* key3 = nullptr, std::uint32_t value3 = 0, const char* key4 = nullptr,
                     std::uint32_t value4 = 0);
    void SelectButtonByValue(std::uint32_t value);
    void SetCloseOnAnswer(bool on) { m_closeOnAnswer = on; }

    int                 GetState() const { return m_state; }
    vlFeMsgBoxListMenu* GetList() const { return m_list.Get(); }

    float TextFadeAnimLength = 0.3f;

private:
    void Answer(uiEventData* datum);
    bool TakeCursorRow();
    void ColourText(float fade);
    void SetPerimeterButtons();

    uiRef<vlFeMsgBoxListMenu> m_list;
    uiRef<uiDynamicText>      m_text;
    uiRef<vlFeMsgBoxResult>   m_result;
    int                       m_state = kShown;
    float                     m_fadeEnd = 0.0f;
    bool                      m_closeOnAnswer = true;
    bool                      m_answered = false;
};
