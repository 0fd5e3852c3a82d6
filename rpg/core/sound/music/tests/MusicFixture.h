#pragma once
// Test helpers for the music player and mixer: songs of one constant value in "Music/", a
// stand-in network session that keeps every remote-call block sent, and the process's music
// player and mixer, destroyed after each test by the sound device's shutdown.

#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/sound/music/MusicPlayer.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include "rpg/core/sound/tests/StreamFixture.h"

#include <memory>
#include <string>
#include <vector>

// Records the blocks sent to each player, to deliver them later as the session would.
class RecordingSession : public CRemoteCallSession {
public:
    struct SSent {
        std::string                    call;
        std::uint32_t                  player;
        std::unique_ptr<CMessageBlock> block;
    };

    bool          IsServer() const override { return server; }
    std::uint32_t GetPlayerCount() const override { return players; }
    CMessageBlock* BeginBlockToClient(const CBlockReader& call, std::uint32_t player) override
    {
        sent.push_back({call.GetName(), player, std::make_unique<CMessageBlock>()});
        return sent.back().block.get();
    }

    // "call>player" for every block sent, in order.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> log;
        for (const SSent& block : sent) log.push_back(Short(block.call) + ">" + std::to_string(block.player));
        return log;
    }
    // Runs the handlers of the blocks sent to the player, as the player's machine would, and
    // forgets every block sent.
    void DeliverTo(std::uint32_t player)
    {
        std::vector<SSent> blocks = std::move(sent);
        sent.clear();
        for (SSent& block : blocks)
            if (block.player == player) CFunctionBlockReader::Find(block.call.c_str())->Read(*block.block);
    }

    bool          server  = true;
    std::uint32_t players = 1;
    std::vector<SSent> sent;

private:
    // The call's name without "CMusicMixer::Client_Execute".
    static std::string Short(const std::string& call) { return call.substr(call.rfind("Execute") + 7); }
};

class MusicTest : public StreamTest {
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        SetRemoteCallSession(&session);
    }
    void TearDown() override
    {
        SetRemoteCallSession(nullptr);
        system->Shutdown();  // destroys the player and the mixer
        ASSERT_TRUE(system->Init());
        StreamTest::TearDown();
    }

    void PutSong(const std::string& name, std::int16_t value, int milliseconds) { Put("Data/Music/" + name, ConstantWave(value, milliseconds)); }

    // The level heard at the end of the next `milliseconds`, at full music volume.
    static int HeardAfter(int milliseconds) { return LastFrameAfter(milliseconds).first; }

    static std::uint32_t Song(const char* name) { return GetMusicList().FindIndexByName(name, kNoIndex); }

    RecordingSession session;
};
