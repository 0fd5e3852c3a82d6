// Reads arbitrary bytes as a quest status manager (as saved games carry it), a quest or a
// dialogue tree with the text object reader, over fixed game data (FuzzGameData.h) with quests
// whose parent links form a chain and a cycle. A manager that loads has quests touched (the
// parent walk) and its statuses' states looked up; a quest lists its states; a tree has its nodes
// found by ID, its texts filled and its replies asked whether they may be offered. The first
// byte chooses the quest touched, the state activated and the node looked for. Touching a quest
// leaves its status first, and a node never keeps more replies than a reply mask holds.
// Inputs up to 64 KiB: a tree of a few dozen nodes with their replies.
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestStatus.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void ExerciseManager(CQuestStatusManager& manager, std::uint8_t choice)
{
    const std::uint32_t quests = GetQuestList().GetCount();
    for (std::uint32_t i = 0; i < manager.GetCount(); ++i) {
        const CQuestStatus* status = manager.GetAt(i);
        const CQuestDefinition* quest = status ? GetQuestList().GetAt(status->GetQuest()) : nullptr;
        for (std::uint32_t s = 0; quest && s < status->GetActiveStateCount(); ++s) quest->GetState(status->GetActiveState(s));
    }
    const std::uint32_t touched = quests ? choice % quests : 0;
    const std::int32_t  before = manager.IndexOfQuest(touched);
    CQuestStatus* status = manager.GetOrAddQuestStatus(touched);
    if (!status || status->GetQuest() != touched || manager.GetAt(0) == nullptr) std::abort();
    if (before < 0 && manager.FindQuestStatus(touched) != status) std::abort();
    status->ActivateState(choice);
    if (!status->WasStateActivated(choice)) std::abort();
}

void ExerciseTree(CDialogTree& tree, std::uint8_t choice)
{
    const std::string id = "N" + std::to_string(choice % 8);
    tree.FindNodeByID(id.c_str(), nullptr);
    for (std::uint32_t i = 0; i < tree.GetNodeCount(); ++i) {
        const CDialogNode* node = tree.GetNodeAt(i);
        if (!node) continue;
        node->GetText(CStr("%<Player Name>%"));
        if (node->GetReplyCount() > CDialogNode::kMaxReplies) std::abort();
        for (std::uint32_t r = 0; r < node->GetReplyCount(); ++r)
            if (const CDialogNodeReply* reply = node->GetReply(r)) reply->IsAvailable(nullptr);
    }
}

void ReadOne(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (!object) return;
    if (object->IsKindOf(CQuestStatusManager::GetStaticClassInfo())) {
        ExerciseManager(static_cast<CQuestStatusManager&>(*object), choice);
    } else if (object->IsKindOf(CQuestDefinition::GetStaticClassInfo())) {
        auto& quest = static_cast<CQuestDefinition&>(*object);
        for (std::uint32_t i = 0; i < quest.GetStateList().GetCount(); ++i) quest.GetStateList().GetItemName(i);
    } else if (object->IsKindOf(CDialogTree::GetStaticClassInfo())) {
        ExerciseTree(static_cast<CDialogTree&>(*object), choice);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("quests-and-trees");
    const std::pair<const char*, const char*> quests[] = {
        {"A First", ""}, {"Parent", ""}, {"Child", "Parent"}, {"Loop One", "Loop Two"}, {"Loop Two", "Loop One"}};
    for (const auto& [name, parent] : quests)
        fuzz_game_data::Put(std::string("Resources/Quests/") + name + ".Quest.txt",
                            std::string("CQuestDefinition\n{\nStates=Array\n{\nState=CQuestStateDefinition\n{\nDebug/ID=S0\n}\n"
                                        "}\nSub-Quest of=") + parent + "\n}\n");
    CQURNLayerHolder::RegisterResourceFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    CatchProcessExit([&] { ReadOne(data[0], data + 1, size - 1); });
    return 0;
}
