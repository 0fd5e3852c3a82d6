/*
 * Drives the process's two sound lists through scanning, finding, playing, preloading, unloading
 * and lending out sounds. The tests mostly write wave files of one constant value, scan, then
 * check what the list reports and the level the headless device captured, which tells which
 * content played and how many instances were mixed. Entries are pending after a scan, and a file
 * is read only at a play or preload.
 */
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/sound/SoundList.h"

#include "SoundDeviceFixture.h"

#include <filesystem>
#include <string>

namespace {

// Twice this value, 16000, still fits in 16 bits, so two instances playing together can be told
// from one by their sum.
constexpr std::int16_t kValue = 8000;

class SoundListTest : public SoundDeviceTest {
protected:
    // Both lists live as long as the process, so entries left here would show up in the next test.
    // They are emptied while the device and data folder are still set up.
    void TearDown() override
    {
        // Scanning a folder that does not exist discards the sound objects of both lists.
        GetSoundList().Scan("Sounds", "Nothing", ".wav", ".ogg");
        GetVoiceoverList().Scan("Voiceovers", "Nothing", ".wav", ".ogg");
        SoundDeviceTest::TearDown();
    }

    // Writes each file with a half-second constant sound (an Ogg file gets the Ogg fixture) and
    // scans the game's sound list.
    CSoundList& ScanSounds(std::initializer_list<const char*> files)
    {
        for (const char* file : files) {
            const std::string name(file);
            // The length check keeps size() - 4 from wrapping round on a shorter name, where
            // substr would throw.
            const bool ogg = name.size() > 4 && name.substr(name.size() - 4) == ".ogg";
            Put("Data/Sounds/" + name, ogg ? Fixture("stereo.ogg") : ConstantWave(kValue, 500));
        }
        // Files a test has already put under Data/Sounds are scanned too. Indices follow the order
        // of the names, not of the files argument.
        ScanGameSounds();
        return GetSoundList();
    }

    // Takes an instance and leaves it to the fixture to unload and delete. Null, for an index out
    // of range, is not recorded, since the teardown dereferences each entry.
    CSoundBuffer* Borrow(CSoundList& list, std::uint32_t index)
    {
        CSoundBuffer* instance = list.CreateInstance(index);
        if (instance) sounds.push_back(instance);   // the fixture destroys it last
        return instance;
    }

    static std::vector<std::string> Names(const CSoundList& list)
    {
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < list.GetCount(); ++i) names.emplace_back(list.GetItemName(i));
        return names;
    }
};

} // namespace

TEST_F(SoundListTest, ScanNamesEverySoundBelowItsFolderInNameOrderAndReadsNothing)
{
    Put("Data/Sounds/notes.txt", "not a sound");
    Put("Data/Sounds/-Old/gone.wav", ConstantWave(kValue, 10));
    const int loadedBefore = system->GetLoadedCount();
    CSoundList& list = ScanSounds({"b.wav", "A.ogg", "Effects/Door.wav"});

    // Case is ignored in the order: by character codes the capital E would put Effects/Door.wav
    // ahead of b.wav.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A.ogg", "b.wav", "Effects/Door.wav"}));
    EXPECT_TRUE(list.IsSorted());
    CStr text;
    list.GetPath(2, text);
    EXPECT_STREQ(text.GetCString(), "Sounds/Effects/Door.wav");
    // Index 3 is one past the last entry. The text still holds the earlier path, so this shows
    // that GetPath clears it.
    list.GetPath(3, text);
    EXPECT_STREQ(text.GetCString(), "");
    EXPECT_EQ(list.GetItemName(3), nullptr);
    list.GetListName(text);
    EXPECT_STREQ(text.GetCString(), "Sound List");
    ASSERT_NE(GetResourceListIndex().FindByList(&list), nullptr);
    EXPECT_STREQ(GetResourceListIndex().FindByList(&list)->m_typeName.GetCString(), "Sounds");
    ASSERT_NE(list.GetNameTree(), nullptr);
    EXPECT_EQ(list.GetNameTree()->GetChildCount(list.GetNameTree()->GetRoot()), 3u);   // two sounds, one folder

    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
        EXPECT_FALSE(list.IsItemLoaded(i));
        EXPECT_EQ(list.GetItemDataSize(i), 0);
        EXPECT_TRUE(list.GetSound(i)->IsPending());
    }
    EXPECT_EQ(system->GetLoadedCount(), loadedBefore);

    // A folder given with its separator names the same entries and paths.
    EXPECT_EQ(list.Scan("Sounds", "Sounds/", ".wav", ".ogg"), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A.ogg", "b.wav", "Effects/Door.wav"}));
    list.GetPath(0, text);
    EXPECT_STREQ(text.GetCString(), "Sounds/A.ogg");
}

TEST_F(SoundListTest, NamesFindTheirSoundInEitherFormatOrByFileName)
{
    CSoundList& list = ScanSounds({"Beep.wav", "Chime.ogg", "Knock.ogg", "Effects/Knock.wav", "Effects/Door.wav",
                                   "Effects/Bell.ogg"});
    list.AddAliasName("Ding.wav", "Chime.ogg");
    struct Case {
        const char* name;
        const char* found;   // null: not found
    };
    // Lookups widen step by step: the name itself, the name with the other extension, then the
    // file name without its folder. Other/Bell.ogg gets to Effects/Bell.ogg by the last step.
    const Case cases[] = {
        {"beep.WAV", "Beep.wav"},
        {"Beep.ogg", "Beep.wav"},
        {"Chime.wav", "Chime.ogg"},
        {"Knock.wav", "Knock.ogg"},             // the other format comes before the file-name part
        {"Door.wav", "Effects/Door.wav"},
        {"Door.ogg", "Effects/Door.wav"},
        {"Other/Bell.ogg", "Effects/Bell.ogg"},
        {"Ding.ogg", "Chime.ogg"},              // the other format is looked up among the aliases too
        {"Effects/Door", nullptr},              // no extension: straight to the file-name part
        {"Missing.wav", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        // A hint must not change the result. In name order index 4 is Effects/Knock.wav, so that
        // hint could draw the lookup of Knock.wav away from Knock.ogg.
        for (std::uint32_t hint : {kNoIndex, 0u, 4u}) {
            const std::uint32_t index = list.FindIndexByName(c.name, hint);
            if (!c.found) {
                EXPECT_EQ(index, kNoIndex);
                continue;
            }
            ASSERT_NE(index, kNoIndex);
            EXPECT_STREQ(list.GetItemName(index), c.found);
        }
        // Contains is stricter than the lookup: Beep.ogg finds Beep.wav above but is not
        // contained. Testing c.found first keeps the null name away from CompareItemNames.
        EXPECT_EQ(list.Contains(c.name ? c.name : ""), c.found && CompareItemNames(c.name, c.found) == 0);
    }
}

TEST_F(SoundListTest, PlayingByNameOrIndexReadsTheFileOnFirstPlay)
{
    CSoundList& list = ScanSounds({"Tone.wav", "Other.wav"});
    // The file changes after the scan: what plays is what the file holds at the first play.
    Put("Data/Sounds/Tone.wav", ConstantWave(3000, 500));
    const std::uint32_t tone = list.FindIndexByName("Tone.wav", kNoIndex);

    EXPECT_TRUE(list.PlayByName("Tone.ogg"));
    EXPECT_TRUE(list.IsItemLoaded(tone));
    EXPECT_FALSE(list.IsItemLoaded(list.FindIndexByName("Other.wav", kNoIndex)));
    // Half a second is 22050 samples of two bytes, so 44100 bytes: the file's headers are not
    // counted.
    EXPECT_EQ(list.GetItemDataSize(tone), 44100 * 500 / 1000 * 2);
    EXPECT_EQ(list.GetSound(tone)->GetListIndex(), static_cast<int>(tone));
    EXPECT_EQ(list.GetUsageInfo(tone).m_nTotalUses, 2u);   // the play and the look at its sound
    // The last frame after 20 ms still lies inside the half-second sound. Hearing 3000 and not
    // 8000 proves the scan kept no content.
    EXPECT_NEAR(LastFrameAfter(20).first, 3000, 2);

    EXPECT_FALSE(list.PlayByName("Missing.wav"));
    EXPECT_FALSE(list.PlayByIndex(list.GetCount()));
    list.PlayItem(list.GetCount());   // not a valid request: nothing happens

    // A play the device refuses still finds its sound.
    list.GetSound(tone)->Stop();
    // The sound had to be stopped first: the earlier play would still be running, and IsPlaying
    // would say nothing about the refused one.
    system->SetMuted(true);
    EXPECT_TRUE(list.PlayByIndex(tone));
    EXPECT_FALSE(list.GetSound(tone)->IsPlaying());
    system->SetMuted(false);

    EXPECT_EQ(GetSoundList().Scan("Sounds", "Nothing", ".wav", ".ogg"), 0);
    EXPECT_FALSE(list.PlayByName("Tone.wav"));
}

TEST_F(SoundListTest, PlayingOneNameAgainInOneFrameStartsOneInstancePerSoundObject)
{
    CSoundList& list = ScanSounds({"Step.wav"});
    // All three calls succeed, yet two instances sound: the list's own object and one duplicate
    // chained to it, 16000 together. The third play adds none.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(list.PlayByName("Step.wav"));
    CSoundBuffer* sound = list.GetSound(0);
    ASSERT_NE(sound->GetNextDuplicate(), nullptr);
    EXPECT_EQ(sound->GetNextDuplicate()->GetNextDuplicate(), nullptr);
    EXPECT_NEAR(LastFrameAfter(20).first, 2 * kValue, 4);

    // Once the tick has moved on, another play adds a second duplicate to the chain.
    system->AdvanceTick();
    list.PlayItem(0);
    EXPECT_NE(sound->GetNextDuplicate()->GetNextDuplicate(), nullptr);
}

TEST_F(SoundListTest, InstancesAreBorrowedIndependentlyAndOutliveARescan)
{
    Put("Data/Sounds/Broken.wav", "RIFF not really");
    CSoundList& list = ScanSounds({"Hum.wav"});
    ASSERT_EQ(list.GetCount(), 2u);
    const std::uint32_t hum = list.FindIndexByName("Hum.wav", kNoIndex);
    const std::uint32_t broken = list.FindIndexByName("Broken.wav", kNoIndex);

    CSoundBuffer* first = Borrow(list, hum);
    CSoundBuffer* second = Borrow(list, hum);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, list.GetSound(hum));
    EXPECT_NE(first, second);
    EXPECT_EQ(list.GetInstanceCount(hum), 2);
    // Only the count drops, from 2 to 1. Neither object is destroyed, and both are played further
    // down.
    list.ReleaseInstance(hum);
    EXPECT_EQ(list.GetInstanceCount(hum), 1);
    EXPECT_EQ(Borrow(list, list.GetCount()), nullptr);

    // An undecodable file does not keep the list from lending an instance and counting it; the
    // failure shows when Play leaves it silent.
    CSoundBuffer* unreadable = Borrow(list, broken);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(list.GetInstanceCount(broken), 1);

    first->Play(0);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FALSE(list.GetSound(hum)->IsPlaying());
    EXPECT_NEAR(LastFrameAfter(20).first, kValue, 2);

    // The list's sound objects go; the borrowed instances keep working on their own.
    EXPECT_EQ(GetSoundList().Scan("Sounds", "Nothing", ".wav", ".ogg"), 0);
    EXPECT_TRUE(first->IsPlaying());
    first->Stop();
    second->Play(0);
    EXPECT_TRUE(second->IsPlaying());
    unreadable->Play(0);
    EXPECT_FALSE(unreadable->IsPlaying());
}

TEST_F(SoundListTest, PreloadingReadsTheFileAheadAndUnloadingGoesBackToDeferred)
{
    CSoundList& list = ScanSounds({"Bell.wav", "Gong.wav"});
    const std::uint32_t bell = list.FindIndexByName("Bell.wav", kNoIndex);
    const std::uint32_t gong = list.FindIndexByName("Gong.wav", kNoIndex);

    // PreloadAndFlagItem marks the entry and counts a use; PreloadItem does neither. After both,
    // the sound still does not count as loaded until it is played.
    list.PreloadAndFlagItem(bell);
    list.PreloadItem(gong);
    EXPECT_TRUE(list.IsItemPreloaded(bell));
    EXPECT_FALSE(list.IsItemPreloaded(gong));
    EXPECT_EQ(list.GetUsageInfo(bell).m_nTotalUses, 1u);
    EXPECT_EQ(list.GetUsageInfo(gong).m_nTotalUses, 0u);
    EXPECT_FALSE(list.IsItemLoaded(bell));
    EXPECT_FALSE(list.IsItemLoaded(gong));

    // Both play from memory once their files are gone.
    std::filesystem::remove("Data/Sounds/Bell.wav");
    std::filesystem::remove("Data/Sounds/Gong.wav");
    EXPECT_TRUE(list.PlayByIndex(bell));
    EXPECT_TRUE(list.PlayByIndex(gong));
    EXPECT_TRUE(list.IsItemLoaded(bell));
    EXPECT_TRUE(list.IsItemLoaded(gong));
    EXPECT_NEAR(LastFrameAfter(20).first, 2 * kValue, 4);

    list.UnloadItem(bell);
    EXPECT_FALSE(list.IsItemLoaded(bell));
    EXPECT_EQ(list.GetItemDataSize(bell), 0);
    EXPECT_EQ(list.GetUsageInfo(bell).m_nUnloadCount, 1u);
    EXPECT_TRUE(list.GetSound(bell)->IsPending());
    list.UnloadItem(bell);   // not loaded: left alone
    EXPECT_EQ(list.GetUsageInfo(bell).m_nUnloadCount, 1u);
    list.UnloadItem(list.GetCount());

    // The deferred sound reads the file again on its next play.
    Put("Data/Sounds/Bell.wav", ConstantWave(1000, 500));
    // Gong would still be sounding and add its 8000 to the 1000 expected from Bell.
    list.GetSound(gong)->Stop();
    EXPECT_TRUE(list.PlayByName("Bell.wav"));
    EXPECT_TRUE(list.IsItemLoaded(bell));
    EXPECT_NEAR(LastFrameAfter(20).first, 1000, 2);

    list.UnloadAllItems();
    EXPECT_FALSE(list.IsItemLoaded(bell));
    EXPECT_FALSE(list.IsItemLoaded(gong));
}

TEST_F(SoundListTest, ARescanDiscardsEverySoundObject)
{
    CSoundList& list = ScanSounds({"Drip.wav"});
    const int loadedBefore = system->GetLoadedCount();
    EXPECT_TRUE(list.PlayByName("Drip.wav"));
    EXPECT_EQ(system->GetLoadedCount(), loadedBefore + 1);

    // The rescan comes while Drip.wav is playing, so its object is stopped as well as discarded.
    // The list stays the same object, so the reference remains good, unlike a pointer taken from
    // GetSound before.
    EXPECT_EQ(ScanGameSounds(), 1);
    EXPECT_EQ(system->GetLoadedCount(), loadedBefore);
    EXPECT_EQ(system->GetFirstActive(), nullptr);
    EXPECT_FALSE(list.IsItemLoaded(0));
    EXPECT_EQ(list.GetUsageInfo(0).m_nTotalUses, 0u);
    EXPECT_TRUE(list.PlayByName("Drip.wav"));
    EXPECT_TRUE(list.IsItemLoaded(0));
}

TEST_F(SoundListTest, TheGameListsScanTheirFoldersForBothFormats)
{
    Put("Data/Sounds/Click.wav", ConstantWave(kValue, 50));
    Put("Data/Levels/Act1/Intro.ogg", Fixture("stereo.ogg"));
    Put("Data/Levels/Act1/Map.txt", "not a sound");
    Put("Data/Levels/Outro.wav", ConstantWave(kValue, 50));
    struct Case {
        const char*              indexName;
        CSoundList&              list;
        int                      (*scan)();
        std::vector<std::string> names;
        const char*              path;   // of the first entry
    };
    // Voiceovers are indexed under that name but read from the Levels folder. A path includes the
    // scanned folder, while an entry's name is relative to it.
    const Case cases[] = {
        {"Sounds", GetSoundList(), ScanGameSounds, {"Click.wav"}, "Sounds/Click.wav"},
        {"Voiceovers", GetVoiceoverList(), ScanVoiceovers, {"Act1/Intro.ogg", "Outro.wav"}, "Levels/Act1/Intro.ogg"},
    };
    EXPECT_NE(&GetSoundList(), &GetVoiceoverList());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indexName);
        EXPECT_EQ(c.scan(), static_cast<int>(c.names.size()));
        EXPECT_EQ(Names(c.list), c.names);
        CStr path;
        c.list.GetPath(0, path);
        EXPECT_STREQ(path.GetCString(), c.path);
        ASSERT_NE(GetResourceListIndex().FindByList(&c.list), nullptr);
        EXPECT_STREQ(GetResourceListIndex().FindByList(&c.list)->m_typeName.GetCString(), c.indexName);
    }
    // Asking for the .wav name finds the Ogg entry at index 0. Its sound lasts 0.2 seconds, so
    // IsPlaying is checked without waiting.
    EXPECT_TRUE(GetVoiceoverList().PlayByName("Act1/Intro.wav"));
    EXPECT_TRUE(GetVoiceoverList().IsItemLoaded(0));
    EXPECT_TRUE(GetVoiceoverList().GetSound(0)->IsPlaying());
}
