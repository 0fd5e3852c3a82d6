// The name tags over the other cars in a player's view: the opponent sign with "Opponent #n"
// over each computer-driven car and "Player #n" (or the peer's name) over each other player's,
// drawn only while the viewer's HUD is. Each controller chooses whether walls hide them.

#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlai/Opponent.h"
#include "racing/vlai/OpponentManager.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"

namespace {

// The render state the tags change, put back when they are drawn.
class NameTagState {
public:
    // The old state is copied in the initialiser, before the body changes it. The destructor
    // writes the same three settings back, so any way out of the drawing scope restores them.
    explicit NameTagState(bool occlusion) : m_saved(gfxState())
    {
        gfxSetFog(false);
        gfxSetZWrite(false);
        gfxSetZFunc(vlRaceBase::NameTagDepthTest(occlusion));
    }
    ~NameTagState()
    {
        gfxSetZFunc(m_saved.zFunc);
        gfxSetZWrite(m_saved.zWrite);
        gfxSetFog(m_saved.fog);
    }
    // A copy would restore the state a second time, at the end of its own life.
    NameTagState(const NameTagState&) = delete;
    NameTagState& operator=(const NameTagState&) = delete;

private:
    const gfxRenderStateRecord m_saved;
};

void DrawTag(const vlCar* car, const vlRaceBase::NameTag& tag)
{
    vlCarModel* model = car ? car->GetCarModel() : nullptr;
    if (!model)
        return;
    std::uint16_t label[vlRaceBase::kNameTagSize] = {};
    // The loop stops one short of the zeroed buffer, so the label stays terminated. The cast keeps
    // bytes above 127 positive: 0xE9 becomes 0x00E9 and not 0xFFE9.
    for (int i = 0; i < vlRaceBase::kNameTagSize - 1 && tag.text[i]; ++i)
        label[i] = static_cast<unsigned char>(tag.text[i]);
    model->DrawIcon(tag.kind, vlCarModel::kIconOpponent, label, false, false, false);
}

} // namespace

// Opponents count from 0 and the text from 1, so opponent 0 reads "Opponent #1". Having a target
// outranks the first mode when both hold.
vlRaceBase::NameTag vlRaceBase::OpponentTag(int opponent, bool hasTarget, bool firstMode)
{
    NameTag tag;
    coreFormatf(tag.text, sizeof tag.text, "Opponent #%d", opponent + 1);
    tag.kind = hasTarget ? 2 : firstMode ? 1 : 0;
    return tag;
}

// A null or empty peer name falls back to the number. Kind 1 is kept for team 1 in a team race;
// without teams the team number has no effect and the kind is 2.
vlRaceBase::NameTag vlRaceBase::PlayerTag(int player, const char* peerName, bool teams, int team)
{
    NameTag tag;
    if (peerName && peerName[0])
        coreStrCopy(tag.text, peerName, sizeof tag.text);
    else
        coreFormatf(tag.text, sizeof tag.text, "Player #%d", player + 1);
    tag.kind = teams && team == 1 ? 1 : 2;
    return tag;
}

// LESSEQUAL lets nearer geometry hide the tag, while ALWAYS draws it through walls.
std::uint32_t vlRaceBase::NameTagDepthTest(bool occlusion) { return occlusion ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS; }

void vlRaceBase::DrawNameTags(int viewer) const
{
    const vlPlayer* own = vlGetPlayer(viewer);
    const hudHud*   hud = own ? own->GetHud() : nullptr;
    if (!hud || !hud->IsDrawn())
        return;
    const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
    // This object lives to the end of the function, so both loops below draw under the changed
    // state.
    const NameTagState  state(race.mPlayers[viewer].GetNameTagOcclusion());
    // Without AI in the loaded race the pointer stays null and the loop is skipped. An opponent
    // gets a tag only while its model is visible.
    if (aiOpponentManager* opponents = race.mAI ? aiOpponentManager::GetInstance() : nullptr)
        for (int i = 0; i < opponents->Count(); ++i) {
            const aiOpponent& opponent = opponents->Opponent(i);
            const vlCar*      car = opponent.GetCar();
            const vlCarModel* model = car ? car->GetCarModel() : nullptr;
            if (model && model->visible)
                DrawTag(car, OpponentTag(i, opponent.HasTarget(), opponent.InFirstMode()));
        }
    vlNetManagerDerived* net = race.mNetworkRace ? vlNetManagerDerived::GetInstance() : nullptr;
    const bool           networked = net && net->InNetworkGame();
    for (int i = 0; i < vlPlayerManager::kMaxPlayers; ++i) {
        // The viewer's own slot is treated like an empty one, so nobody sees a tag over their own
        // car.
        const vlPlayer* player = i == viewer ? nullptr : vlGetPlayer(i);
        if (!player || !player->GetCar())
            continue;
        // Outside a network game the name is null, which makes PlayerTag write the player's
        // number.
        DrawTag(player->GetCar(), PlayerTag(i, networked ? net->GetPeerNameText(i) : nullptr,
                                            race.mTeamMode != kTeamMelee, player->team));
    }
}
