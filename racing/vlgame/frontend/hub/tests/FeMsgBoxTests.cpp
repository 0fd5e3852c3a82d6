// The message box answered by keys and the pointer, and the rows of the front end's lists.

#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"

#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/ui/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records the box's events with the values they carry.
class Answers : public uiWidget {
public:
    explicit Answers(std::vector<std::string>* log) : uiWidget("Answers", nullptr, true, true), m_log(log) {}
    void HandleEvent(uiWidget*, std::uint32_t id, uiEventData* payload) override
    {
        const auto* result = dynamic_cast<const vlFeMsgBoxResult*>(payload);
        char        text[48];
        std::snprintf(text, sizeof text, "%X:%u", id, result ? result->value : 0u);
        m_log->push_back(text);
    }

private:
    std::vector<std::string>* m_log;
};

class MsgBox : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        ASSERT_TRUE(PIPE.Begin());   // the list moves as it draws
        begun = true;
        Build(false);
        Frames(1);
        box = new vlFeMsgBox("TestBox", -10);
        box->Build();
        answers = new Answers(&log);
        for (std::uint32_t id : {vlFeMsgBox::kAnswered, vlFeMsgBox::kClosed})
            box->AddEventHandlerForElement(answers.Get(), id, &uiWidget::StandardHandler);
        box->ShowMessage("MB_Question", "MB_Yes", 7, "MB_No", 9);
    }
    void TearDown() override
    {
        box->Destroy();
        answers->Destroy();
        box.Reset();
        answers.Reset();
        HubTest::TearDown();
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            datClock::Update();
            hub->Update();
            hub->Draw();   // the list moves its cursor and slides as it draws
        }
    }
    // Frames until the box's fades and the list's slide are over (at most 5 s).
    void Settle()
    {
        for (int i = 0; i < 320 && box->IsTransitioning(); ++i)
            Step(1);
    }
    // The box's input reporting accept, as it does for Enter.
    void Accept()
    {
        box->HandleEvent(box->GetInput(), uiEvent::kKeyAccept, nullptr);
        Step(1);
    }

    uiRef<vlFeMsgBox>        box;
    uiRef<Answers>           answers;
    std::vector<std::string> log;
};

TEST_F(MsgBox, TwoAnswersTakenByDownAndEnterPostTheSecondValueThenTheClose)
{
    EXPECT_EQ(box->GetList()->GetShownRowCount(), 2);
    box->OnEnter();
    EXPECT_EQ(hub->GetColors()->GetMessageCount(), 1);
    // Keys during the opening fade are ignored.
    Accept();
    EXPECT_TRUE(log.empty());
    Settle();
    EXPECT_EQ(box->GetState(), vlFeMsgBox::kShown);
    EXPECT_TRUE(box->GetInput()->IsEnabled());
    box->GetList()->SetCursorRow(1);   // where Down puts the list's cursor
    Accept();
    EXPECT_EQ(log, (std::vector<std::string>{"4001E71C:9"}));
    EXPECT_EQ(box->GetState(), vlFeMsgBox::kClosing);
    EXPECT_EQ(hub->GetColors()->GetMessageCount(), 0);
    Settle();
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"4001E71C:9", "4001E726:9"}));
    EXPECT_FALSE(box->IsEnabled());
}

TEST_F(MsgBox, AClosingWithoutAnswerPostsNothingAndWithoutCloseOnAnswerTheBoxStays)
{
    box->OnEnter();
    Settle();
    box->OnLeave();
    Settle();
    Step(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(box->IsEnabled());

    box->SetCloseOnAnswer(false);
    box->SetButtons("MB_Only", 3);
    EXPECT_EQ(box->GetList()->GetShownRowCount(), 1);
    EXPECT_EQ(box->GetList()->GetCursorRow(), 0);
    box->OnEnter();
    Settle();
    Accept();
    EXPECT_EQ(log, (std::vector<std::string>{"4001E71C:3"}));
    EXPECT_EQ(box->GetState(), vlFeMsgBox::kShown);
    EXPECT_TRUE(box->IsEnabled());
}

class Lists : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        Build(false);
        Frames(1);
    }
    static std::string Narrow(const std::uint16_t* text)
    {
        std::string out;
        for (; text && *text; ++text)
            out.push_back(static_cast<char>(*text));
        return out;
    }
};

TEST_F(Lists, HostRowsShowOnlyNamesOfValuesInRange)
{
    struct Case {
        int         city, type, race, cars;
        const char* raceColumn;   // a key not in the table shows as "!!key!!"
    };
    // Cities, races, types and car classes inside and outside their tables: values out of range
    // never reach a look-up and leave their column empty.
    const Case cases[] = {
        {0, 0, 1, 0, "!!HS_short_la_sprint!!"}, {0, 0, 99, 0, ""},  {7, 1, -5, 42, "!!HS_short_Checkpoint!!"},
        {-3, 9, 1, -1, ""},                     {0, 0, -1, 8, "!!HS_short_Arcade!!"}, {1000000, 1, 1 << 30, 9, ""},
    };
    constexpr int count = static_cast<int>(sizeof cases / sizeof cases[0]);
    uiRef<vlFeHostListMenu> hosts = new vlFeHostListMenu("Hosts", 0);
    hosts->Build();
    for (int row = 0; row < count; ++row) {
        const Case& c = cases[row];
        EXPECT_EQ(hosts->AddHostItem(row, 0, true, "Host", c.city, c.type, c.race, 3, 8, 4, c.cars), row);
    }
    hosts->SetEnabled(true);
    Frames(1);   // the rows built behind the scenes are shown
    for (int row = 0; row < count; ++row) {
        EXPECT_EQ(Narrow(hosts->GetCellText(row, 2)), "Host");
        EXPECT_EQ(Narrow(hosts->GetCellText(row, 4)), cases[row].raceColumn) << row;
        EXPECT_EQ(Narrow(hosts->GetCellText(row, 5)), "3/8");
    }
    hosts->Destroy();
}

TEST_F(Lists, ASaveGameRowShowsItsCompletionAndLanguagesAreWidened)
{
    uiRef<vlFeSavegameSelectListMenu> saves = new vlFeSavegameSelectListMenu("Saves", 0);
    uiRef<vlFeLanguageSelectListMenu> languages = new vlFeLanguageSelectListMenu("Languages", 0);
    saves->Build();
    languages->Build();
    EXPECT_EQ(saves->AddSavegameItem(1, 2, "Mine", 99, 12, 0), 0);
    languages->AddLanguageItem(0, 0, "Fran\xE7" "ais", 0);
    languages->AddLanguageItem(1, 0, nullptr, 0);
    saves->SetEnabled(true);
    languages->SetEnabled(true);
    Frames(1);
    // Without counted events the completion is 0 rather than a division by zero.
    EXPECT_EQ(Narrow(saves->GetCellText(0, 0)), "Mine - 0.0% - ");
    EXPECT_EQ(languages->GetCellText(0, 0)[4], 0xE7);
    EXPECT_EQ(Narrow(languages->GetCellText(1, 0)), "");
    saves->Destroy();
    languages->Destroy();
}

}  // namespace
