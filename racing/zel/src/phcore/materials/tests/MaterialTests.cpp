/*
 * Checks single materials and the manager that reads them, by feeding text or binary records in
 * and comparing getters, saved output and the messages gathered in console. The manager is shared
 * state: GetInstance makes one when there is none, and name references and lookups go through the
 * current one. The expected counts and free places hold if a test starts without a manager, since
 * they cover the default material and what the test loads itself.
 */
#include "racing/zel/src/phcore/materials/Material.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include "racing/zel/src/phcore/tests/MaterialTestSupport.h"

#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

namespace {

using MaterialTest = MaterialFixture;

TEST_F(MaterialTest, SettersRoundToHundredthsInSinglePrecision)
{
    // The expected values fit adding half a hundredth and cutting toward zero: 0.125 gives 12.5 +
    // 0.5 = 13, hence 0.13, while -0.126 gives -12.6 + 0.5 = -12.1, hence -0.12 and not -0.13.
    // 1e30 must come back unchanged, which a detour through a 32-bit integer would not allow.
    const struct {
        float in, out;
    } cases[] = {{0.125f, 0.13f}, {0.145f, 0.14f}, {0.005f, 0.01f}, {0.015f, 0.02f}, {1.005f, 1.01f},
                 {0.995f, 1.0f},  {0.5f, 0.5f},    {-0.126f, -0.12f}, {-0.005f, 0.0f}, {1e30f, 1e30f}};
    phMaterialBase material;
    for (const auto& c : cases) {
        material.SetFriction(c.in);
        material.SetElasticity(c.in);
        EXPECT_EQ(material.Friction(), c.out) << c.in;
        EXPECT_EQ(material.Elasticity(), c.out) << c.in;
    }
}

TEST_F(MaterialTest, DefaultsAndNamesOfAtMost31Characters)
{
    phMaterialBase base;
    phMaterial material;
    EXPECT_EQ(base.Kind(), 0);
    EXPECT_EQ(material.Kind(), 1);
    EXPECT_STREQ(material.Name(), "default");
    EXPECT_FLOAT_EQ(material.Elasticity(), 0.1f);
    EXPECT_FLOAT_EQ(material.Friction(), 0.5f);
    EXPECT_EQ(material.Effect(), -1);
    EXPECT_EQ(material.Sound(), -1);

    material.SetName("0123456789012345678901234567890123456789");
    EXPECT_STREQ(material.Name(), "0123456789012345678901234567890");
    base.Load(Input("mtl 0123456789012345678901234567890123456789 { elasticity: 1 friction: 1 }"));
    EXPECT_STREQ(base.Name(), "0123456789012345678901234567890");
}

TEST_F(MaterialTest, FileLoadsThroughTheManagerAndSavesBackEqual)
{
    // Saving must give these strings back byte for byte, so the six decimals, the blank before
    // each line end and the quotes around an empty name are all checked.
    const std::string entries[] = {
        "type: BASE\nmtl asphalt {\n\telasticity: 0.200000 \n\tfriction: 0.870000 \n}\n",
        "type: BASE\nmtl \"\" {\n\telasticity: 0.100000 \n\tfriction: 0.500000 \n}\n",
    };
    std::string file;
    for (const std::string& entry : entries)
        file += entry;
    // Both entries are read through one tokenizer, so each Load must stop right after its closing
    // brace for the next to find its type line.
    datAsciiTokenizer& t = Input(file);
    phMaterialMgr* manager = phMaterialMgr::GetInstance();
    for (const std::string& entry : entries) {
        phMaterialBase* material = manager->Load(t);
        EXPECT_EQ(material->Kind(), 0);
        EXPECT_EQ(SaveText(*material), entry);
    }
    EXPECT_EQ(manager->Count(), 3);
    EXPECT_STREQ(manager->Find("asphalt")->Name(), "asphalt");

    phMaterial sound;
    sound.SetName("gravel");
    sound.SetEffect(3);
    sound.SetSound(-1);
    const std::string text = SaveText(sound);
    EXPECT_EQ(text, "type: BASE\nmtl gravel {\n\telasticity: 0.100000 \n\tfriction: 0.500000 \n"
                    "\teffect: 3 \n\tsound: -1 \n}\n");
    phMaterial back;
    back.Load(Input(text));
    EXPECT_EQ(SaveText(back), text);

    // A name with a blank is written quoted and reads back whole.
    phMaterial blank;
    blank.SetName("wet road");
    const std::string quoted = SaveText(blank);
    EXPECT_NE(quoted.find("mtl \"wet road\" {"), std::string::npos);
    phMaterial again;
    again.Load(Input(quoted));
    EXPECT_STREQ(again.Name(), "wet road");
}

TEST_F(MaterialTest, BodiesReadEffectAndSoundOptionallySkippingUnknownLines)
{
    // Effect starts at 5 to show that "effect: none" leaves the value alone instead of resetting
    // it to -1. The unknown colour line after sound is passed over up to the closing brace.
    phMaterial material;
    material.SetEffect(5);
    material.Load(Input("version: 1 type: SOUND mtl m { elasticity: 0.3 friction: 0.4 effect: none sound: 9 "
                        "colour: red 7\n}"));
    EXPECT_STREQ(material.Name(), "m");
    EXPECT_FLOAT_EQ(material.Elasticity(), 0.3f);
    EXPECT_FLOAT_EQ(material.Friction(), 0.4f);
    EXPECT_EQ(material.Effect(), 5);
    EXPECT_EQ(material.Sound(), 9);

    phMaterial closed;
    closed.Load(Input("mtl c { elasticity: 0.3 friction: 0.4 }"));
    EXPECT_EQ(closed.Effect(), -1);

    // Input that ends inside a body is reported and leaves the values read so far.
    closed.Load(Input("mtl c { elasticity: 0.7 friction: 0.4 effect: 2 sound: 3 junk"));
    // Sound was read before the word junk, so it is kept; the missing brace gives a message but
    // does not end the process.
    EXPECT_EQ(closed.Sound(), 3);
    EXPECT_NE(console.find("test.mtl(1): material 'c' ends without '}'."), std::string::npos) << console;
}

TEST_F(MaterialTest, MissingKeysAndMalformedNumbersAreFatal)
{
    // Keys come in a fixed order, so friction in the place of elasticity fails although it is a
    // known key. Effect may be left out, but once it is there sound must follow, as the last case
    // shows.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"mtl m { friction: 1 }", "test.mtl(1): Expected 'elasticity:', got 'friction:'."},
        {"material m { }", "test.mtl(1): Expected 'mtl', got 'material'."},
        {"mtl m { elasticity: x friction: 1 }", "test.mtl(1): Expected float."},
        {"mtl m { elasticity: 1 friction: 1 effect: 1 }", "test.mtl(1): Expected 'sound:', got '}'."},
    };
    for (const auto& c : cases) {
        console.clear();
        phMaterial material;
        EXPECT_EQ(CatchProcessExit([&] { material.Load(Input(c.text)); }), 1u) << c.text;
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
    }
}

TEST_F(MaterialTest, ManagerKeepsTheFirstDefinitionOfAName)
{
    phMaterialMgr* manager = phMaterialMgr::GetInstance();
    phMaterialBase* first = manager->Load(Input("mtl ice { elasticity: 0.1 friction: 0.05 }"));
    phMaterialBase* again = manager->Load(Input("mtl ice { elasticity: 0.9 friction: 0.9 }"));
    // The second entry is read but its 0.9 values are dropped: the caller gets the first object,
    // and Count stays at the default plus ice.
    EXPECT_EQ(again, first);
    EXPECT_FLOAT_EQ(first->Friction(), 0.05f);
    EXPECT_EQ(manager->Count(), 2);

    // A reference takes the registered values, or keeps the defaults for an unknown name.
    phMaterialBase reference;
    // With no body after the name, Load takes the values from the current manager, so ice has to
    // be registered before this line.
    reference.Load(Input("mtl ice"));
    EXPECT_FLOAT_EQ(reference.Friction(), 0.05f);
    phMaterialBase unknown;
    unknown.Load(Input("mtl nobody"));
    EXPECT_FLOAT_EQ(unknown.Friction(), 0.5f);
}

TEST_F(MaterialTest, ManagerReadsSoundTypeAsAMaterialWithoutEffectOrSound)
{
    phMaterialMgr* manager = phMaterialMgr::GetInstance();
    // Version and type together pick the class: version 100 with sound gives Kind 1, version 101
    // with the same type gives Kind 0. In the last case mtl follows "type:" directly, and the
    // entry still loads, as Kind 1.
    const struct {
        const char* text;
        int kind;
    } cases[] = {
        {"version: 100 type: sound mtl a { elasticity: 1 friction: 1 effect: 4 sound: 5 }", 1},
        {"version: 100 type: Base mtl b { elasticity: 1 friction: 1 }", 0},
        {"version: 101 type: SOUND mtl c { elasticity: 1 friction: 1 effect: 4 sound: 5 }", 0},
        {"version: 100 type: mtl d { elasticity: 1 friction: 1 }", 1},
    };
    for (const auto& c : cases) {
        phMaterialBase* material = manager->Load(Input(c.text));
        ASSERT_EQ(material->Kind(), c.kind) << c.text;
        if (c.kind == 1) {
            // The first text holds effect 4 and sound 5, yet both stay at -1 when the manager
            // loads it, unlike phMaterial::Load called directly.
            EXPECT_EQ(static_cast<phMaterial*>(material)->Effect(), -1);
            EXPECT_EQ(static_cast<phMaterial*>(material)->Sound(), -1);
        }
    }
}

TEST_F(MaterialTest, BinaryRecordsRoundTripAndDuplicatesAreListedUnregistered)
{
    phMaterial material;
    material.SetName("mud");
    material.SetElasticity(0.25f);
    material.SetFriction(0.75f);
    material.SetEffect(2);
    material.SetSound(-1);
    const std::string record = SaveBinary(material);
    // 32 bytes of name, 4 each for elasticity and friction, and 2 each for effect and sound make
    // 44.
    ASSERT_EQ(record.size(), 44u);
    EXPECT_EQ(record.substr(0, 4), std::string("mud\0", 4));
    EXPECT_EQ(record.substr(40), std::string("\x02\x00\xff\xff", 4));

    phMaterialMgr* manager = phMaterialMgr::GetInstance();
    phMaterialBase* first = manager->LoadBinary(BinaryInput(record));
    phMaterialBase* second = manager->LoadBinary(BinaryInput(record));
    // A repeated binary record makes a second object, where a repeated text entry returns the
    // first. Both are counted, which with the default makes 3, but Find still answers with the
    // first.
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->Count(), 3);
    EXPECT_EQ(manager->Find("mud"), first);
    EXPECT_EQ(SaveBinary(*second), record);

    // A name filling all 32 bytes is cut to 31 characters.
    std::string longName = record;
    // Overwriting the whole field leaves no terminating zero in the record, so the reader has to
    // stop at the field's end by itself.
    longName.replace(0, 32, std::string(32, 'n'));
    EXPECT_STREQ(manager->LoadBinary(BinaryInput(longName))->Name(), std::string(31, 'n').c_str());
}

TEST_F(MaterialTest, ABaseMaterialWritesTheFullRecordWithoutEffectOrSound)
{
    phMaterialBase material;
    material.SetName("stone");
    material.SetElasticity(0.2f);
    material.SetFriction(0.8f);
    // What follows the record in a file must stay readable after it.
    const std::string record = SaveBinary(material) + "next";
    ASSERT_EQ(record.size(), 48u);
    EXPECT_EQ(record.substr(40, 4), std::string("\xff\xff\xff\xff", 4));

    Stream& in = BinaryInput(record);
    phMaterialBase* loaded = phMaterialMgr::GetInstance()->LoadBinary(in);
    EXPECT_STREQ(loaded->Name(), "stone");
    EXPECT_FLOAT_EQ(loaded->Elasticity(), 0.2f);
    EXPECT_FLOAT_EQ(loaded->Friction(), 0.8f);
    // The 44 bytes do not say which class wrote them, so a material saved as Kind 0 comes back as
    // Kind 1.
    ASSERT_EQ(loaded->Kind(), 1);
    EXPECT_EQ(static_cast<phMaterial*>(loaded)->Effect(), phMaterial::kNone);
    char rest[4];
    ASSERT_EQ(in.Read(rest, 4), 4);
    EXPECT_EQ(std::string(rest, 4), "next");
}

TEST_F(MaterialTest, ManagerRefusesCutRecordsAndMaterialsBeyondItsCapacity)
{
    // Capacity 2 includes the default, which leaves room for a single loaded material.
    phMaterialMgr* manager = phMaterialMgr::GetInstance(nullptr, 2);
    phMaterialBase* fallback = phMaterialMgr::GetDefaultMaterial();
    phMaterial material;
    const std::string record = SaveBinary(material);
    // Forty bytes lack effect and sound. The refused record must not use up the free place,
    // because the next Load needs it.
    EXPECT_EQ(manager->LoadBinary(BinaryInput(record.substr(0, 40))), fallback);
    EXPECT_NE(console.find("material record cut short"), std::string::npos) << console;

    EXPECT_NE(manager->Load(Input("mtl one { elasticity: 1 friction: 1 }")), fallback);
    console.clear();
    EXPECT_EQ(manager->Load(Input("mtl two { elasticity: 1 friction: 1 }")), fallback);
    EXPECT_EQ(manager->LoadBinary(BinaryInput(record)), fallback);
    EXPECT_NE(console.find("no room for material 'two'"), std::string::npos) << console;
    EXPECT_EQ(manager->Count(), 2);
    EXPECT_EQ(manager->Find("two"), nullptr);
}

TEST_F(MaterialTest, OneCurrentManagerWhoseDefaultGoesWithIt)
{
    EXPECT_EQ(phMaterialMgr::Current(), nullptr);
    EXPECT_EQ(phMaterialMgr::GetDefaultMaterial(), nullptr);
    phMaterialBase probe;
    probe.CopyFromRegistered();   // makes a plain manager
    phMaterialMgr* manager = phMaterialMgr::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(phMaterialMgr::GetInstance(), manager);
    EXPECT_EQ(phMaterialMgr::GetCurrent(), manager);
    phMaterialBase* fallback = phMaterialMgr::GetDefaultMaterial();
    EXPECT_EQ(manager->Find("default"), fallback);
    EXPECT_EQ(fallback->Kind(), 0);
    EXPECT_EQ(manager->Listed(0), fallback);

    manager->Load(Input("mtl tar { elasticity: 1 friction: 1 }"));
    delete manager;
    EXPECT_EQ(phMaterialMgr::Current(), nullptr);
    EXPECT_EQ(phMaterialMgr::GetDefaultMaterial(), nullptr);
    // GetInstance makes a new manager here; finding no tar shows that registrations end with the
    // old one.
    EXPECT_EQ(phMaterialMgr::GetInstance()->Find("tar"), nullptr);
}

TEST_F(MaterialTest, CopyTakesWhatBothKindsHold)
{
    phMaterial source;
    source.SetElasticity(0.3f);
    source.SetEffect(4);
    source.SetSound(6);
    source.SetName("source");
    phMaterial target;
    target.CopyFrom(source);
    EXPECT_FLOAT_EQ(target.Elasticity(), 0.3f);
    EXPECT_EQ(target.Effect(), 4);
    // CopyFrom carries values but not the name, so target keeps its own.
    EXPECT_STREQ(target.Name(), "default");

    phMaterialBase base;
    base.SetFriction(0.9f);
    target.CopyFrom(base);
    EXPECT_FLOAT_EQ(target.Friction(), 0.9f);
    // A base source has no sound to give, so the 6 from the earlier copy stays.
    EXPECT_EQ(target.Sound(), 6);
}

} // namespace
