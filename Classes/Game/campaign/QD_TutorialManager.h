#pragma once

#include <map>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}
class QD_TutorialTemplete;

// The tutorial's state as the window frame asks it: whether a step waits for
// the player (open), whether the tutorial is paused or blocked by a pop-up
// that must not be interrupted, whether a pointer or dialog is on the tutorial
// host (the running scene's child tagged 107), the current step and the step
// templates. Main thread only.
//
// This is the part the windows consult; the guide's steps, the server's guide
// state and the role-level condition are filled in by the tutorial itself.
class QD_TutorialManager : public engine::CCObject {
public:
    /// Tag of the tutorial host among the running scene's children.
    static constexpr int kHostTag = 107;
    /// Anchors (and steps) use tags from here on.
    static constexpr int kFirstAnchorTag = 1100;
    /// Guide-state request (no body) and its reply.
    static constexpr unsigned short kGuideStateRequest = 10153;
    static constexpr unsigned short kGuideStateReply = 10154;

    /// The tutorial, made on the first call.
    static QD_TutorialManager* getInstance();
    /// Releases the tutorial; the next getInstance() makes a new one.
    static void destroyInstance();
    /// The running scene's child tagged 107, or null.
    static engine::CCNode* tutorialHost();

    ~QD_TutorialManager() override;

    bool getIsOpen() const { return m_bIsOpen; }
    void setIsOpen(bool open) { m_bIsOpen = open; }
    bool getIsPause() const { return m_bIsPause; }
    void setIsPause(bool paused) { m_bIsPause = paused; }
    bool getHasTutorialDilog() const { return m_bHasDialog; }
    void setHasTutorialDilog(bool shown) { m_bHasDialog = shown; }
    /// Id of the current step.
    int getStatusID() const { return m_nStatusID; }
    void setStatusID(int id) { m_nStatusID = id; }

    /// Pop-ups that must not be interrupted set their entry while they show.
    void setPopupFlag(const std::string& name, bool shown) { m_popupFlags[name] = shown; }
    /// True while any pop-up flag is set.
    bool isBlockedByPopup() const;

    /// Adds a step (retained); a second step with the same id replaces the first.
    void addTemplete(QD_TutorialTemplete* step);
    /// The step with that id, or null.
    QD_TutorialTemplete* getTempleteByID(int id) const;

    /// 1 when the tutorial is neither paused nor blocked, the tag is an anchor
    /// tag and a step for that tag can start now (it then becomes the current
    /// step); otherwise 0. When paused or blocked it also takes the step's
    /// layer off the host and clears the open flag.
    int canTriggerByTagID(int tag);
    /// Steps to skip at the current step (set by the window that allows it).
    int GataOpenSkip() const { return m_nOpenSkip; }
    void setOpenSkip(int steps) { m_nOpenSkip = steps; }
    /// Completes the current step: marks it passed, takes its layer off the
    /// host, clears the open and has-dialog flags and moves to the step that
    /// follows it (if any).
    void triggerComplete(bool save);

    /// Asks the server for the guide state (10153, no body).
    void cs_role_get_guide_state();

private:
    QD_TutorialManager() = default;
    QD_TutorialTemplete* templeteForTag(int tag) const;
    static void removeFromHost(int tag);

    bool m_bIsOpen = false;
    bool m_bIsPause = false;
    bool m_bHasDialog = false;
    int m_nStatusID = 0;
    int m_nOpenSkip = 0;
    std::map<std::string, bool> m_popupFlags;
    std::vector<QD_TutorialTemplete*> m_steps;  // retained, in the order added

    static QD_TutorialManager* s_pInstance;
};
