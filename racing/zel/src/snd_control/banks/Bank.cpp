/*
 * Fills a bank with sounds, either parsed from its text description or registered in code, and
 * asks the back end to load or unload its wave data as users come and go. The first user obtains a
 * slot from the bank manager and queues the load; the last one gives the slot back. Each sample
 * sound carries a copy of the slot number, so SetSoundSlots must follow when the slot changes.
 */
#include "racing/zel/src/snd_control/banks/Bank.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/banks/Sound.h"

#include <algorithm>
#include <cstring>

namespace {

// Keys hold no spaces: the stream "my song" is filed as "Stream:my_song". Find does not convert,
// so callers must pass the underscored form.
std::string Underscored(std::string key)
{
    std::replace(key.begin(), key.end(), ' ', '_');
    return key;
}

// Upper case for the letters a to z only, as the bank files are named.
std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

sndBank::sndBank(const char* name, int kind) : m_name(name), m_kind(kind) {}

// The sounds go first, so the final RemoveUser walks an empty table and touches no deleted sound.
sndBank::~sndBank()
{
    HashIterator it;
    for (bool more = m_sounds.First(&it); more; more = m_sounds.Next(&it))
        delete static_cast<sndSound*>(it.data);
    m_sounds.Kill();
    if (m_users != 0) {
        // Setting the count to 1 makes a single RemoveUser release the slot, however many users
        // were left.
        m_users = 1;
        RemoveUser();
    }
}

// False is returned only before a user is taken, so a bank that fails here holds no slot.
bool sndBank::LoadDescription(const char* name, int kind, bool delayLoad, bool persistent)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("AUDIO/WBANKS", name, "td") : nullptr;
    if (!stream)
        return false;
    m_kind = kind;
    m_persistent = persistent;
    // Done before parsing, so the sounds created below already get the right slot. With delayLoad
    // they start at -1 until the first AddUser updates them.
    if (kind != kEntries && !delayLoad)
        AddUser();

    datAsciiTokenizer tokens(name, stream);
    tokens.MatchToken("TD_FILE");
    const float version = tokens.GetFloat();
    tokens.MatchToken("NUMPROG");
    // A negative count is treated as no programs.
    m_programs = std::max(0, tokens.GetInt());
    char program[kNameSize];
    char sample[kNameSize];
    for (int p = 0; p < m_programs; ++p) {
        tokens.MatchToken("PROGRAM");
        tokens.GetToken(program, sizeof program);
        tokens.MatchToken(version < 2.0f ? "NUMSPLT" : "NUMSPLIT");
        const int samples = tokens.GetInt();
        for (int s = 0; s < samples; ++s) {
            tokens.GetToken(sample, sizeof sample);
            const int key = tokens.GetInt();
            tokens.GetInt();   // read and not used
            const int loop = tokens.GetInt();
            // Skipped only after all four fields are read, so the tokenizer stays in step for
            // every kind of bank.
            if (m_kind != kWave)
                continue;
            char path[datAssetManager::kPathSize];
            assets->GetFullPath(path, sizeof path, "AUDIO\\WBANKS\\WAV", sample, "wav");
            const std::string full = Underscored(std::string(program) + ":" + sample);
            Enter(full, memNew sndSoundSample(full, p, key, m_slot, loop != 0, path));
        }
    }
    stream->Close();
    return true;
}

void sndBank::Enter(const std::string& key, sndSound* sound)
{
    // A second entry of one name replaces the first: the newest wins, as a look-up would find.
    if (auto* old = static_cast<sndSound*>(m_sounds.Access(key.c_str()))) {
        // The entry leaves the table before the sound is deleted, so the table never points at a
        // dead sound.
        m_sounds.Delete(key.c_str());
        delete old;
    }
    m_sounds.Insert(key.c_str(), sound);
}

sndSound* sndBank::Find(const char* fullName) const { return static_cast<sndSound*>(m_sounds.Access(fullName)); }

void sndBank::SetSoundSlots(int slot)
{
    if (m_kind != kWave)
        return;
    HashIterator it;
    for (bool more = m_sounds.First(&it); more; more = m_sounds.Next(&it))
        static_cast<sndSoundSample*>(it.data)->SetSlot(slot);
}

bool sndBank::AddUser()
{
    sndSystem* system = sndSystem::GetInstance();
    // The user is counted even when nothing is loaded, so each AddUser still needs its RemoveUser.
    if (m_users++ > 0 || m_kind == kAlwaysLoaded || !system || !system->IsEnabled())
        return true;
    sndBankMgr* manager = sndBankMgr::GetInstance();
    m_slot = manager ? manager->AllocateSlot(m_persistent) : -1;
    const std::string header = system->BankFolder() + UpperAscii(m_name + ".XHD");
    const std::int32_t words[2] = {m_slot, 0};
    system->Queue().QueueText(sndTypeSystem, sndCmdLoadBank, words, 2, header.c_str());
    // Flushes at once, so the load does not wait for the next frame.
    system->Queue().Pump();
    SetSoundSlots(m_slot);
    return true;
}

void sndBank::RemoveUser()
{
    // Only the last user goes further, and only for a wave bank that holds a slot.
    if (--m_users != 0 || m_slot == -1 || m_kind != kWave)
        return;
    sndSystem* system = sndSystem::GetInstance();
    if (system && system->IsEnabled()) {
        corePrintf("unload bank %s slot %d\n", m_name.c_str(), m_slot);
        if (sndBankMgr* manager = sndBankMgr::GetInstance())
            manager->FreeSlot(m_slot);
        if (IsLoaded()) {
            // The sounds lose their slot before the unload is sent, so none still names a slot
            // that is being emptied.
            SetSoundSlots(-1);
            system->Queue().Queue(sndTypeSystem, sndCmdUnloadBank, m_slot);
            system->Queue().Pump();
        } else if (IsLoading()) {
            coreErrorf("sndBank::RemoveUser %s - trying to remove before loaded.\n", m_name.c_str());
        }
    }
    m_slot = -1;
}

bool sndBank::IsLoaded() const
{
    if (m_kind == kAlwaysLoaded)
        return true;
    sndSystem* system = sndSystem::GetInstance();
    // The slot is checked first, because -1 is no index into the status. The answer is as recent
    // as the last status received.
    return m_slot >= 0 && system && system->Queue().Status().BankState(m_slot) == sndBankLoaded;
}

bool sndBank::IsLoading() const
{
    sndSystem* system = sndSystem::GetInstance();
    return m_slot >= 0 && system && system->Queue().Status().BankState(m_slot) == sndBankLoading;
}

void sndBank::RegisterStream(const char* name, bool loop)
{
    Enter(Underscored(std::string("Stream:") + name), memNew sndSoundStream(name, loop));
}

void sndBank::RegisterSequence(const char* name, const char* instrumentBank)
{
    sndBankMgr* manager = sndBankMgr::GetInstance();
    // Looked up once, at registration, so an instrument bank must already exist to be found.
    sndBank* instruments = manager ? manager->FindBank(instrumentBank) : nullptr;
    Enter(Underscored(std::string("Sequence:") + name), memNew sndSoundSequence(name, instruments));
}
