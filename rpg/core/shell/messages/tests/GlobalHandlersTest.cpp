/*
 * Checks type registration and the dispatch of messages through the one process-wide handler list.
 * The test receivers log their names when asked, so one expected log shows both who was asked and
 * in what order. Handlers leave the list when their scope ends, which keeps the tests apart,
 * whereas registered type names stay until exit.
 */
#include "rpg/core/shell/messages/GlobalHandlers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(Messages, TypeRegistry)
{
    const std::uint32_t sound = RegisterMessageType("CPlaySoundMessage");
    EXPECT_EQ(RegisterMessageType("CPlaySoundMessage"), sound);
    EXPECT_EQ(RegisterMessageType("cplaysoundmessage"), sound);
    EXPECT_EQ(CPlaySoundMessage::TypeId(), sound);
    // Both test names are first registered here, one straight after the other, so their ids are
    // neighbours.
    const std::uint32_t fresh = RegisterMessageType("CTestRegistryMessage");
    EXPECT_EQ(RegisterMessageType("CTestRegistryMessage2"), fresh + 1);
    EXPECT_STREQ(GetMessageTypeName(fresh), "CTestRegistryMessage");
    EXPECT_EQ(GetMessageTypeName(fresh + 1000), nullptr);

    CMessage message("CTestRegistryMessage");
    EXPECT_EQ(message.m_nTypeId, fresh);
    EXPECT_EQ(message.m_nPayload, 0u);
    EXPECT_TRUE(message.IsType("CTESTREGISTRYMESSAGE"));
    EXPECT_FALSE(message.IsType("CPlaySoundMessage"));
}

// Records the order in which handlers are asked.
struct CProbe {
    std::vector<std::string>* log;
    std::string               name;
    bool                      answer;

    bool Handle(CMessage&)
    {
        log->push_back(name);
        return answer;
    }
};

TEST(GlobalHandlers, EveryHandlerIsAskedInOrderMade)
{
    std::vector<std::string> log;
    CProbe any{&log, "any", false}, typed{&log, "typed", true}, other{&log, "other", true};
    CGlobalMemberHandler<CProbe> h1(any, &CProbe::Handle, CGlobalMemberHandler<CProbe>::kAnyMessage);
    CGlobalMemberHandler<CProbe> h2(typed, &CProbe::Handle, static_cast<std::int32_t>(CCharacterTypedMessage::TypeId()));
    CGlobalMemberHandler<CProbe> h3(other, &CProbe::Handle, static_cast<std::int32_t>(CPlaySoundMessage::TypeId()));
    // Static, so that the lambda can count without a capture; only a lambda without captures
    // converts to the plain function pointer that the handler takes.
    static int calls = 0;
    CGlobalFunctionHandler h4([](CMessage&) { ++calls; return true; }, "CCharacterTypedMessage");

    CCharacterTypedMessage typedMessage('x');
    EXPECT_TRUE(GetGlobalKeyHandlers().Dispatch(typedMessage));
    EXPECT_EQ(log, (std::vector<std::string>{"any", "typed"}));
    EXPECT_EQ(calls, 1);

    log.clear();
    CDoIdleProcessingMessage idle;
    // "any" is asked but answers false, and the other handlers turn the type away, so nobody has
    // handled it.
    EXPECT_FALSE(GetGlobalKeyHandlers().Dispatch(idle));
    EXPECT_EQ(log, (std::vector<std::string>{"any"}));
    EXPECT_EQ(calls, 1);
}

// A handler that, when asked, destroys or makes other handlers.
struct CScript {
    std::vector<std::string>* log;
    std::string               name;
    std::function<void()>     action;

    bool Handle(CMessage&)
    {
        log->push_back(name);
        if (action) {
            // The action is moved out before it runs, so a nested dispatch that asks this script
            // again, as b's does, does not start it a second time.
            auto run = std::move(action);
            run();
        }
        return false;
    }
};

using CScriptHandler = CGlobalMemberHandler<CScript>;

TEST(GlobalHandlers, RemovalDuringDispatchNeitherSkipsNorRepeats)
{
    std::vector<std::string> log;
    // The scripts live apart from their handlers, so c can destroy the handler that is calling it
    // and still return into a living object.
    CScript a{&log, "a", {}}, b{&log, "b", {}}, c{&log, "c", {}}, d{&log, "d", {}}, e{&log, "e", {}}, late{&log, "late", {}};
    auto ha = std::make_unique<CScriptHandler>(a, &CScript::Handle, -1);
    auto hb = std::make_unique<CScriptHandler>(b, &CScript::Handle, -1);
    auto hc = std::make_unique<CScriptHandler>(c, &CScript::Handle, -1);
    auto hd = std::make_unique<CScriptHandler>(d, &CScript::Handle, -1);
    auto he = std::make_unique<CScriptHandler>(e, &CScript::Handle, -1);
    std::unique_ptr<CScriptHandler> hlate;

    // c removes an earlier handler, itself and a later one, and makes a new one.
    c.action = [&] {
        // With c at index 2 the cursor stands at 3. Removing a makes it 2, removing c makes it 1,
        // and removing d at index 1 leaves it there, now naming e; late is appended behind e.
        ha.reset();
        hc.reset();
        hd.reset();
        hlate = std::make_unique<CScriptHandler>(late, &CScript::Handle, -1);
    };
    CMessage message("CTestDispatchMessage");
    GetGlobalKeyHandlers().Dispatch(message);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "e", "late"}));

    // Inside a nested dispatch, removals move the outer dispatch's place too.
    log.clear();
    b.action = [&] {
        GetGlobalKeyHandlers().Dispatch(message);
    };
    e.action = [&] { hb.reset(); };
    GetGlobalKeyHandlers().Dispatch(message);
    // The list is b, e, late. The outer dispatch asks b and stands at 1; the inner one asks b and
    // e and stands at 2. Then e removes b, which moves the cursors to 0 and 1: the inner goes on
    // with late, the outer with e and late.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b", "e", "late", "e", "late"}));
}

}  // namespace
