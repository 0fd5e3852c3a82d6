#pragma once
// CTemporaryTaskAI
//
// Takes a part's AI out of its list for the length of a scripted task: Install puts the task AI
// in the place of the part's first AI of "Original AI Type" (holding that AI aside in "Debug/
// Original AI", after telling it "AI Forced to Detach") and runs "Temporary AI" there. When the
// part receives "Completion Message to wait for", dies, or receives "EndAllTemporaryTasksMessage",
// the held AI gets its place back and is begun again unless "Supress Begin After Done" is set; the
// task AI goes to the end of the list, marked for deletion, and the part deletes it (with its
// temporary AI) at its next AI update. With no AI of that type on the part the task is simply
// added and leaves an empty entry when it ends; a task that is no longer in the part's list
// when it ends appends the held AI to the list instead.
//
// The default interrupted type is the monster brain, "CSkeletonAI", looked up by name in the class
// registry when a task is installed without a type; while no such class is registered a task
// without a type interrupts nothing. Ownership: the part owns the task AI; the task AI owns both
// "Temporary AI" and the held AI (a held AI is saved with the task). Main thread only.

#include "rpg/ai/base/proxies/ProxyAI.h"
#include "rpg/core/text/Str.h"

class CTemporaryTaskAI : public CProxyAI {
    DECLARE_CLASS_INFO(CTemporaryTaskAI)

public:
    ~CTemporaryTaskAI() override { DestroyOwnFields(); }

    // Makes a task AI running `temporaryAI` (owned from here on; may be null) and installs it on
    // the part. A null type means the default type; a null or empty message means "AI Done". The
    // answer is the task AI, owned by the part; null, with `temporaryAI` deleted, without a part.
    static CTemporaryTaskAI* Install(CLayerPart* part, CAIBase* temporaryAI, bool suppressBeginAfterDone,
                                     CClassInfo* interruptedType, const char* completionMessage);
    // The class a task without a type stands in for: "CSkeletonAI" when registered, else null.
    static CClassInfo* DefaultInterruptedType();

    CAIBase* GetProxiedAI() const override { return m_pTemporaryAI; }
    bool     HandleMessage(CLayerPart* part, CMessage* message) override;

    CAIBase*    GetOriginalAI() const { return m_pOriginalAI; }
    CClassInfo* GetOriginalAIType() const { return m_pOriginalAIType; }
    const CStr& GetCompletionMessage() const { return m_CompletionMessage; }

private:
    // Gives the held AI its place back and queues the task AI for deletion.
    void End(CLayerPart* part);

    CAIBase*     m_pTemporaryAI = nullptr;     // "Temporary AI", owned
    CAIBase*     m_pOriginalAI = nullptr;      // "Debug/Original AI", owned while held aside
    std::uint8_t m_bSuppressBeginAfterDone = 0;  // "Supress Begin After Done"
    CClassInfo*  m_pOriginalAIType = nullptr;  // "Original AI Type", borrowed: a class descriptor
    CStr         m_CompletionMessage;          // "Completion Message to wait for"
};
