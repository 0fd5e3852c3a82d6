/*
 * Sends entities through one message block and checks what another block makes of them: which
 * reader took each, which fields survive and how coarsely, and which nestings are refused. A test
 * writes every entity to the sender first, then calls Receive once for each block it expects.
 * Positions are written and read relative to the network view origin, a program-wide value, so a
 * test can move it between writing and reading to play server and client. Each entity read is
 * picked up from the last-created slot of CLayerPart and owned by the test from there.
 */
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/hue/HueChangeEffect.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/models/effects/LastCreatedRenderEffect.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/models/effects/RenderEffectBlockReaderObject.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/replication/CharacterBlockReaders.h"
#include "rpg/world/replication/EntityBlockFields.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

// An effect that travels as its own block of one byte, read back by its reader.
class CTestEffect : public CRenderEffect {
    DECLARE_CLASS_INFO(CTestEffect)

public:
    // Logs each value read. The log tells a test that the nested block was really read, apart from
    // whether the entity kept the effect.
    class CReader : public CRenderEffectBlockReaderObject {
    public:
        CReader() : CRenderEffectBlockReaderObject("TestEffectBlock") {}
        CRenderEffect* CreateEffect() const override { return new CTestEffect; }
        std::vector<std::uint8_t> m_Values;
    };
    // One object serves both reader lists and BeginBlock, so the block is begun with the very
    // reader the lists hold. It lives for the whole program, and so do the values it has logged.
    static CReader& Reader()
    {
        static CReader reader;
        return reader;
    }

    ~CTestEffect() override { DestroyOwnFields(); }
    // Without ownBlock only the bare byte is written, with no block begun around it.
    void WriteToBlock(CMessageBlock& block, bool ownBlock) const override
    {
        if (ownBlock) block.BeginBlock(Reader(), 2);
        block.WriteU8(m_nValue);
    }
    // Must take exactly the one byte WriteToBlock puts down, or whatever follows the effect in the
    // message is read out of step.
    void ReadFromBlock(CMessageBlock& block) override
    {
        block.ReadU8(m_nValue);
        Reader().m_Values.push_back(m_nValue);
    }
    void BeginRender(const SEntityDrawContext&) override {}
    void EndRender(const SEntityDrawContext&) override {}

    std::uint8_t m_nValue = 0;
};

IMPLEMENT_CLASS_INFO(CTestEffect, CRenderEffect, 1.0f)
void CTestEffect::RegisterProperties(CClassInfo&) {}

namespace {

// A full turn, which travels as byte 255.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// "Walk": 8 directions of 8 frames; "Idle": one frame.
class EntityBlocks : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Guard", {{"Idle", 1, 1}, {"Walk", 64, 8}});
        for (std::uint32_t i = 0; i < kEntityBlockReaderCount; ++i) {
            m_senderReaders[i]   = GetEntityBlockReaders()[i];
            // The receiver lists the entity readers backwards: with n of them, its slot 0 holds
            // entry n - 1. A block that named its reader by the sender's slot number alone would
            // reach the wrong reader here, which the tests on reader names would show.
            m_receiverReaders[i] = GetEntityBlockReaders()[kEntityBlockReaderCount - 1 - i];
        }
        // The three further readers take the same slots in both lists, after the entity readers.
        m_senderReaders[kEntityBlockReaderCount] = m_receiverReaders[kEntityBlockReaderCount] = &CTestEffect::Reader();
        m_senderReaders[kEntityBlockReaderCount + 1] = m_receiverReaders[kEntityBlockReaderCount + 1] =
            &GetCharacterBlockReader();
        m_senderReaders[kEntityBlockReaderCount + 2] = m_receiverReaders[kEntityBlockReaderCount + 2] =
            &CHueChangeEffect::GetBlockReader();
        m_sender.BuildReaderList(2, m_senderReaders, kReaders);
        m_receiver.BuildReaderList(2, m_receiverReaders, kReaders);
    }
    void TearDown() override
    {
        // The origin outlives the fixture, so a moved one would shift the positions in the next
        // test.
        SetNetworkViewOrigin({0, 0});
        EntityModels::TearDown();
    }

    // Sends what the sender wrote and reads the next block; the entity it made and the name of
    // its reader.
    std::unique_ptr<CEntityAnimated> Receive(std::string& readerName)
    {
        // Only a receiver that has read nothing takes the sender's bytes, and it takes all of them
        // at once. An entity written after the first Receive would never arrive.
        if (m_receiver.GetReadPosition() == 0) m_receiver.AppendBytes(m_sender.GetData(), m_sender.GetSize());
        m_receiver.ReadBlock();
        readerName = m_receiver.GetCurrentReader()->GetName();
        // Taking the part hands it to the caller. The result is null when the block left no
        // animated entity, so tests check it before use.
        return std::unique_ptr<CEntityAnimated>(AsAnimatedEntity(CLayerPart::TakeLastCreatedPart()));
    }

    // The 3 counts the readers SetUp adds after the entity ones; another reader there needs a
    // larger number here, or the arrays overflow.
    static constexpr std::uint32_t kReaders = kEntityBlockReaderCount + 3;
    CBlockReader* m_senderReaders[kReaders];
    CBlockReader* m_receiverReaders[kReaders];
    CMessageBlock m_sender, m_receiver;
};

// Covers the choice of form: a fade, a facing or a raised height needs the complete block, while
// an untouched still entity fits the simple one.
TEST_F(EntityBlocks, AFadedWalkerTravelsCompleteAndAPlainOneSimple)
{
    // The server's view. The faded walker is 1100 - 1000 = 100 right of it and 620 - 500 = 120
    // below, and those offsets are what arrive.
    SetNetworkViewOrigin({1000, 500});
    auto faded = Make<CEntityAnimated>("Guard");
    faded->SetSequence("Walk");
    faded->SetPosition(1100.0f, 620.0f);
    faded->SetRenderingHeight(-3);
    faded->SetMovingAngle(kTwoPi - 0.01f, true);
    faded->SetFrameIndex(5);
    faded->SetFadeFactor(2, 0.5f);
    auto plain = Make<CEntityAnimated>("Guard");  // "Idle", still
    // Its offsets would be 4000 and -5500; they arrive as 1320 and -260, the nearest values the
    // coded window holds.
    plain->SetPosition(5000.0f, -5000.0f);       // beyond the coded window
    // The return value counts the block written; a target that lacks the reader gives 0.
    EXPECT_EQ(faded->WriteToBlock(m_sender, true), 1u);
    EXPECT_EQ(plain->WriteToBlock(m_sender, true), 1u);

    // Moved after writing and before reading, so the walker must appear at 2000 + 100 and 3000 +
    // 120. An absolute position on the wire would still read 1100.
    SetNetworkViewOrigin({2000, 3000});  // the client's view
    std::string reader;
    std::unique_ptr<CEntityAnimated> copy = Receive(reader);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reader, "CEntityAnimatedBlockReaderObjectCompleate");
    EXPECT_STREQ(copy->GetCurrentSequenceName(), "Walk");
    EXPECT_EQ(copy->GetXInt(), 2100);
    EXPECT_EQ(copy->GetYInt(), 3120);
    EXPECT_EQ(copy->GetRenderingHeight(), -3);
    EXPECT_FLOAT_EQ(copy->GetMovingAngle(), 254 * kTwoPi / 255) << "2pi - 0.01 travels as 254";
    EXPECT_FLOAT_EQ(copy->GetAimingAngle(), copy->GetMovingAngle());
    EXPECT_EQ(copy->GetFrameIndex(), 5);
    // Half opacity is 0.5 * 255 = 127.5, sent as 127.
    EXPECT_FLOAT_EQ(copy->GetOpacity(), 127.0f / 255) << "one byte, rounded down";

    std::unique_ptr<CEntityAnimated> simple = Receive(reader);
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(reader, "CEntityAnimatedBlockReaderObjectSimpleStationary");
    EXPECT_EQ(simple->GetXInt(), 2000 + 1320) << "clamped to the window's edge";
    EXPECT_EQ(simple->GetYInt(), 3000 - 260);
    // Compares the whole flag word, so a flag gained or lost by the simple form fails too.
    EXPECT_EQ(simple->GetFlags(), LayerPartFlags::kVisible | LayerPartFlags::kActive | LayerPartFlags::kFullHeight |
                                      LayerPartFlags::kStationary);
    EXPECT_FALSE(m_receiver.HasMoreData());
}

TEST_F(EntityBlocks, MovingEntitiesUseTheMovingReaderAndFieldsAloneReadAsComplete)
{
    auto mover = Make<CEntityAnimated>("Guard");
    // Clearing this flag is all that separates the mover from a plain still entity, and so it
    // alone picks the other simple form.
    mover->RemoveFlags(LayerPartFlags::kStationary);
    mover->SetPosition(10.0f, 20.0f);
    mover->WriteToBlock(m_sender, true);
    auto walker = Make<CEntityAnimated>("Guard");
    walker->SetSequence("Walk");
    walker->SetFrameIndex(7);
    walker->WriteToBlock(m_sender, false);  // fields only: read back as the complete form

    std::string reader;
    std::unique_ptr<CEntityAnimated> copy = Receive(reader);
    EXPECT_EQ(reader, "CEntityAnimatedBlockReaderObjectSimpleNonStationary");
    EXPECT_FALSE(copy->HasFlags(LayerPartFlags::kStationary));
    EXPECT_EQ(copy->GetXInt(), 10);

    auto fields = Make<CEntityAnimated>("Guard");
    // Fields written without a block name no reader, so they are read straight into an existing
    // entity. They follow the mover's block in the same bytes, which Receive has already copied
    // and read up to this point.
    fields->ReadFromBlock(m_receiver);
    EXPECT_STREQ(fields->GetCurrentSequenceName(), "Walk");
    EXPECT_EQ(fields->GetFrameIndex(), 7);
    EXPECT_FALSE(m_receiver.HasMoreData());
}

// Effects are nested after the entity's own fields, and both the entity and the message position
// must come out right.
TEST_F(EntityBlocks, RenderEffectsFollowTheEntityInTheirOwnBlocks)
{
    auto shown = Make<CEntityAnimated>("Guard");
    auto* hue = new CHueChangeEffect;  // a block without fields, counted like the others
    hue->ResetToDefaults();
    shown->AddRenderEffect(hue);
    auto* effect = new CTestEffect;
    effect->ResetToDefaults();
    effect->m_nValue = 42;
    shown->AddRenderEffect(effect);
    shown->WriteToBlock(m_sender, true);
    // A second entity shows the position is right: one byte too many or too few taken by the
    // effects would garble this block.
    auto after = Make<CEntityAnimated>("Guard");
    after->SetPosition(7.0f, 8.0f);
    after->WriteToBlock(m_sender, true);

    // The reader's log is shared by the whole program and may hold values from earlier reads.
    CTestEffect::Reader().m_Values.clear();
    std::string reader;
    std::unique_ptr<CEntityAnimated> copy = Receive(reader);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CTestEffect::Reader().m_Values, std::vector<std::uint8_t>{42}) << "read within the entity's block";
    const auto* taken = static_cast<CTestEffect*>(copy->GetFirstRenderEffect(CTestEffect::GetStaticClassInfo()));
    ASSERT_NE(taken, nullptr) << "the entity takes the effect its reader made";
    EXPECT_EQ(taken->m_nValue, 42);
    EXPECT_NE(copy->GetFirstRenderEffect(CHueChangeEffect::GetStaticClassInfo()), nullptr);
    std::unique_ptr<CEntityAnimated> next = Receive(reader);
    EXPECT_EQ(next->GetXInt(), 7) << "the stream stays in step after the effect";
    EXPECT_EQ(next->GetFirstRenderEffect(nullptr), nullptr);
    EXPECT_FALSE(m_receiver.HasMoreData());
}

// An animated entity's complete block that claims one render effect, whose block the next write
// supplies.
void WriteEntityClaimingAnEffect(CMessageBlock& block, const CEntityAnimated& entity)
{
    block.BeginBlock(GetAnimatedBlockReader(AnimatedBlockForm::Complete), 2);
    WriteEntityCompleteFields(block, entity);
    // The value 2 claims one effect and leaves the lowest bit clear.
    block.WriteU8(1 << 1);
}

// The entity readers stand in the same list as the effect readers, so a peer can name one where an
// effect is due. Such a block must be refused, not read as an effect.
TEST_F(EntityBlocks, AnEntityNestsOnlyRenderEffectBlocks)
{
    auto guard = Make<CEntityAnimated>("Guard");  // "Idle": no facing or frame byte
    CTestEffect effect;
    effect.ResetToDefaults();
    const struct {
        const char*   name;
        // With 2, the first entity's claimed effect is the second entity, whose own claim the real
        // effect meets. With 1000, a reader that followed each claim would go a thousand calls
        // deep.
        std::uint32_t entities;  // each but the last claims the next as its effect
    } cases[] = {{"another entity's block", 2}, {"entities nested a thousand deep", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh blocks for each case, since a refused message can leave bytes unread.
        CMessageBlock sender, receiver;
        sender.BuildReaderList(2, m_senderReaders, kReaders);
        receiver.BuildReaderList(2, m_receiverReaders, kReaders);
        for (std::uint32_t i = 0; i < c.entities; ++i) WriteEntityClaimingAnEffect(sender, *guard);
        // Ends the message with a valid effect, so every claim is followed by a block and the
        // refusal can't come from missing data.
        effect.WriteToBlock(sender, true);
        EXPECT_FALSE(ReadPeerMessage(receiver, sender.GetData(), sender.GetSize()));
        // An entity left in the slot would leak, or be taken for the result of a later read.
        EXPECT_EQ(CLayerPart::TakeLastCreatedPart(), nullptr) << "no entity is left behind";
    }
}

// Reading a moving entity's block may ask the current map to redraw the spot where its model's
// one-frame first sequence would show. The test never adds the entity to the map, so the request
// comes from reading alone.
TEST_F(EntityBlocks, ABlockReplacingAOneFrameSequenceRedrawsItsPlaceOnTheClientsMap)
{
    AddModel("Runner", {{"Run", 8, 1}, {"Walk", 64, 8}});
    CTestLayerHolder game(800, 600);
    auto* map = new CLayer(game.GetBackBuffer());  // the game's from here on
    map->SetSize(1024, 1024);
    game.SetPlayerLayer(map, 0);
    ASSERT_NE(map->GetSaveData().GetTerrain(), nullptr);
    const struct {
        const char* name;
        const char* model;  // its first sequence is what the block replaces
        bool        stationary;
        bool        redrawn;
    } cases[] = {
        {"a walker replacing a one-frame sequence", "Guard", false, true},
        {"the same standing still", "Guard", true, false},
        {"a walker replacing a sequence of eight frames", "Runner", false, false},
    };
    std::vector<RECT> replaced;
    for (const auto& c : cases) {
        auto walker = Make<CEntityAnimated>(c.model);
        if (!c.stationary) walker->RemoveFlags(LayerPartFlags::kStationary);
        walker->SetPosition(300.0f, 200.0f);
        // Measured before the switch to "Walk", since the place expected to be redrawn is that of
        // the first sequence.
        ASSERT_TRUE(walker->GetScreenRect(replaced.emplace_back(), RectKind::kDrawn, nullptr));
        walker->SetSequence("Walk");
        walker->WriteToBlock(m_sender, true);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Drops the requests of earlier cases, so the count below belongs to this block.
        map->ClearRedrawRects();
        std::string reader;
        std::unique_ptr<CEntityAnimated> copy = Receive(reader);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->GetCurrentSequenceName(), "Walk");
        // Both conditions are needed: the second case stands still and the third replaces eight
        // frames, so each gives 0.
        ASSERT_EQ(map->GetRedrawRects().size(), cases[i].redrawn ? 1u : 0u);
        if (cases[i].redrawn) {
            const RECT& asked = map->GetRedrawRects()[0];
            const RECT& place = replaced[i];
            // RECT has no equality operator, so its four sides are compared as a list.
            EXPECT_EQ(std::vector<LONG>({asked.left, asked.top, asked.right, asked.bottom}),
                      std::vector<LONG>({place.left, place.top, place.right, place.bottom}));
        }
    }
}

// With no reader to name, the writer must add nothing at all: stray fields without a block would
// put the peer out of step.
TEST_F(EntityBlocks, ABlockWithoutTheReadersGetsNothing)
{
    CMessageBlock other;
    other.BuildReaderList(2, nullptr, 0);
    auto guard = Make<CEntityAnimated>("Guard");
    EXPECT_EQ(guard->WriteToBlock(other, true), 0u);
    EXPECT_EQ(other.GetSize(), 0u);
}

TEST_F(EntityBlocks, AnglesTravelAsBytes)
{
    const struct {
        float        angle;
        // The byte is angle / 2pi * 255, rounded down: 2pi - 0.01 gives 254.6, so 254.
        // Out-of-range angles are clamped, not wrapped: -1 gives 0, where wrapping would give
        // about 214, and a full turn stays 255.
        std::uint8_t byte;
    } cases[] = {{0.0f, 0}, {kTwoPi - 0.01f, 254}, {kTwoPi, 255}, {-1.0f, 0}, {100.0f, 255}};
    for (const auto& c : cases) EXPECT_EQ(AngleToByte(c.angle), c.byte) << c.angle;
}

}  // namespace

// The commanded character is a program-wide pointer, which a received block with the bit set moves
// to the entity it made. Teams are clamped on the way: 7 arrives as 3 and -5 as -1.
TEST_F(EntityBlocks, CharacterBlockCarriesTheCommandedBitAndTheClampedTeam)
{
    auto commanded = Make<CEntityCharacter>("Guard");
    commanded->SetTeamNumber(7);
    commanded->SetBeingCommanded(true);
    auto other = Make<CEntityCharacter>("Guard");
    other->SetTeamNumber(-5);
    EXPECT_EQ(commanded->WriteToBlock(m_sender, true), 1u);
    EXPECT_EQ(other->WriteToBlock(m_sender, true), 1u);

    std::string reader;
    std::unique_ptr<CEntityAnimated> copy = Receive(reader);
    EXPECT_EQ(reader, "CEntityCharacterBlockReaderObject");
    auto* character = AsCharacter(copy.get());
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetTeamNumber(), 3);
    EXPECT_EQ(CEntityCharacter::GetCommandedCharacter(), character);

    std::unique_ptr<CEntityAnimated> second = Receive(reader);
    ASSERT_NE(AsCharacter(second.get()), nullptr);
    EXPECT_EQ(second->GetTeamNumber(), -1);
    EXPECT_EQ(CEntityCharacter::GetCommandedCharacter(), character) << "a clear bit leaves the pointer";
    // Destroying the commanded character must clear the pointer, or it would dangle.
    copy.reset();
    EXPECT_EQ(CEntityCharacter::GetCommandedCharacter(), nullptr);
}

// A tint alone forces the complete form. It is sent as three bytes for each of the two remaps:
// destination hue, source hue and source error.
TEST_F(EntityBlocks, ATintedEntityTravelsCompleteWithSixBytesOfItsHueRemap)
{
    auto tinted = Make<CEntityAnimated>("Guard");  // "Idle", still: simple but for its tint
    auto* remap = new CHueRemapHolder;
    remap->ResetToDefaults();
    HueRemapSettings& sent = remap->m_settings;
    // 120 / 360 * 255 = 85 and 240 / 360 * 255 = 170 travel exactly, while the error 10 / 100 *
    // 255 = 25.5 becomes 25.
    sent.first = {.sourceHue = 120.0f, .sourceHueError = 10.0f, .destHue = 240.0f};
    // Covers the limits: hue 400 is held to 360, the error -5 to 0, and 90 / 360 * 255 = 63.75
    // becomes 63.
    sent.second = {.sourceHue = 400.0f, .sourceHueError = -5.0f, .destHue = 90.0f};
    sent.first.lightnessMultiplier = 1.5f;  // not sent
    SetEntityHueRemap(*tinted, remap);
    EXPECT_EQ(GetEntityHueRemapBlitType(*tinted), remap->GetRemapBlitType()) << "drawn through its remap";
    EXPECT_EQ(tinted->WriteToBlock(m_sender, true), 1u);

    std::string reader;
    std::unique_ptr<CEntityAnimated> copy = Receive(reader);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reader, "CEntityAnimatedBlockReaderObjectCompleate");
    auto* received = dynamic_cast<CHueRemapHolder*>(GetEntityHueRemap(*copy));
    ASSERT_NE(received, nullptr);
    const HueRemapSettings& got = received->m_settings;
    // Hues in 255ths of a turn, errors in 255ths of a hundred, each rounded down and clamped.
    EXPECT_FLOAT_EQ(got.first.destHue, 170.0f / 255 * 360);
    EXPECT_FLOAT_EQ(got.first.sourceHue, 85.0f / 255 * 360);
    EXPECT_FLOAT_EQ(got.first.sourceHueError, 25.0f / 255 * 100);
    EXPECT_FLOAT_EQ(got.second.destHue, 63.0f / 255 * 360);
    EXPECT_FLOAT_EQ(got.second.sourceHue, 360.0f);
    EXPECT_FLOAT_EQ(got.second.sourceHueError, 0.0f);
    // The sender's 1.5 is lost on the way, and the receiver keeps the default of 1.
    EXPECT_FLOAT_EQ(got.first.lightnessMultiplier, 1.0f);
    EXPECT_FALSE(m_receiver.HasMoreData());

    // A value of another class still tints; removing it untints.
    SetEntityHueRemap(*copy, new CTestEffect);
    EXPECT_NE(GetEntityHueRemapBlitType(*copy), nullptr);
    SetEntityHueRemap(*copy, nullptr);
    EXPECT_EQ(GetEntityHueRemapBlitType(*copy), nullptr);
}
