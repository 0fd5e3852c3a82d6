#pragma once
// A remote-call session for the rendering AIs' tests: a server of `players` players that keeps
// each call it is asked to send; delivering runs this machine's handlers for the calls to index 0,
// the host's own.

#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <memory>
#include <string>
#include <vector>

class CLoopbackCalls : public CRemoteCallSession {
public:
    bool          IsServer() const override { return true; }
    std::uint32_t GetPlayerCount() const override { return players; }
    CMessageBlock* BeginBlockToClient(const CBlockReader& call, std::uint32_t player) override
    {
        sent.push_back({call.GetName(), player, std::make_unique<CMessageBlock>()});
        return sent.back().block.get();
    }
    // The calls sent since the last delivery, in order, as "name@player".
    std::vector<std::string> Deliver()
    {
        std::vector<std::string> names;
        for (SCall& call : sent) {
            names.push_back(call.name + "@" + std::to_string(call.player));
            if (call.player == 0) CFunctionBlockReader::Find(call.name.c_str())->Read(*call.block);
        }
        sent.clear();
        return names;
    }

    struct SCall {
        std::string                    name;
        std::uint32_t                  player;
        std::unique_ptr<CMessageBlock> block;
    };
    std::uint32_t      players = 2;
    std::vector<SCall> sent;
};
