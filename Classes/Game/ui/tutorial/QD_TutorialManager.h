#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}
class QD_LayerWindow;
class QD_TutorialData;
class QD_TutorialTemplete;
struct SerBuffer;

// The tutorial ("guide"): the step templates of "xml/tutorial/tutorial.xml"
// (read at their first lookup, once; a missing or unreadable file gives no
// steps), the per-step passed flags derived from the server's guide state (a
// part number), the current step, and what suspends the tutorial (pause and
// the blocking table). Windows ask it every frame whether one of their "tutorial"
// anchors is the next step; the overlay or dialogue box of a step lives on
// the command layer (the running scene's child tagged 107).
//
// Before the guide-state reply there are no step states: every id counts as
// passed and nothing triggers. That reply, asked for by the loading barrier,
// is usually the step file's first lookup. Main thread only.
class QD_TutorialManager : public engine::CCObject {
public:
    /// Tag of the command layer among the running scene's children.
    static constexpr int kHostTag = 107;
    /// Anchors (and steps) use tags from here on.
    static constexpr int kFirstAnchorTag = 1100;
    /// Guide messages.
    static constexpr unsigned short kLogGuideState = 10136;
    static constexpr unsigned short kGuideStateRequest = 10153;
    static constexpr unsigned short kGuideStateReply = 10154;
    static constexpr unsigned short kSetGuideStateRequest = 10155;
    static constexpr unsigned short kSetGuideStateReply = 10156;
    /// The step file.
    static constexpr const char* kTutorialFile = "xml/tutorial/tutorial.xml";

    /// The tutorial, made on the first call (registers 10154 and 10156; the
    /// step file is read at the first lookup of a step).
    static QD_TutorialManager* getInstance();
    /// Releases the tutorial; the next getInstance() makes a new one.
    static void destroyInstance();
    /// The running scene's child tagged 107, or null.
    static engine::CCNode* tutorialHost();
    /// Whether a window is the chapter window (the only one where steps are
    /// completed unseen). Set by the chapter window's module; null: none is.
    using WindowTest = bool (*)(QD_LayerWindow* window);
    static void setChapterWindowTest(WindowTest test) { s_chapterWindowTest = test; }

    ~QD_TutorialManager() override;

    virtual bool getIsOpen() const { return m_bIsOpen; }
    virtual void setIsOpen(bool open) { m_bIsOpen = open; }
    /// The step that is shown or due next.
    virtual int getCurTypeID() const { return m_nCurTypeID; }
    virtual void setCurTypeID(int id) { m_nCurTypeID = id; }
    /// The last passed step id.
    virtual int getStatusID() const { return m_nStatusID; }
    virtual void setStatusID(int id) { m_nStatusID = id; }
    virtual int getStatusNeedDel() const { return m_nStatusNeedDel; }
    virtual void setStatusNeedDel(int value) { m_nStatusNeedDel = value; }
    /// The guide state the server sent (10154).
    virtual int getPart() const { return m_nPart; }
    virtual void setPart(int part) { m_nPart = part; }
    virtual bool getSkipTutorial() const { return m_bSkipTutorial; }
    virtual void setSkipTutorial(bool skip) { m_bSkipTutorial = skip; }
    virtual bool getIsPause() const { return m_bIsPause; }
    virtual void setIsPause(bool paused) { m_bIsPause = paused; }
    virtual bool getHasTutorialDilog() const { return m_bHasDialog; }
    virtual void setHasTutorialDilog(bool shown) { m_bHasDialog = shown; }

    /// The blocking table: a window's class name -> whether it blocks now.
    std::map<std::string, bool>& getBlockingTable() { return m_blocking; }
    /// Sets the entry of `name` in the blocking table.
    void setPopupFlag(const std::string& name, bool shown) { m_blocking[name] = shown; }
    /// True while any blocking entry is true.
    bool isBlockedByPopup() const;

    /// Empties the templates and reads the step file, whether or not a lookup
    /// read it already; false when it cannot be read.
    bool initTemplete();
    /// Rebuilds the step states from Part.
    void initData();
    /// Appends a step with a fresh state, or, when a template with its id
    /// exists, puts it in that template's place and keeps the state; a new
    /// step's role level joins the trigger levels, as a file row's does. For
    /// code that builds steps without the file (tools and tests).
    void addTemplete(QD_TutorialTemplete* step);
    /// The first template with that id, or null.
    QD_TutorialTemplete* getTempleteByID(int id) const;
    /// The passed flag of step `id`; true when no state has that id.
    bool isPassed(int id) const;
    /// Distinct "rolelevel" values of the file, in order of first appearance.
    const std::vector<int>& getTriggerLevels() const;
    int getMaxPart() const;
    int getMaxTypeID() const;

    /// Whether step `id` may show now; on true it becomes the current step.
    bool canTriggerByTypeID(int id);
    /// Whether the anchor tagged `tag` shows a step now (the first eligible in
    /// file order becomes current). While paused or blocked it also takes the
    /// shown step off the command layer, clears IsOpen and answers false.
    bool canTriggerByTagID(int tag);
    /// Completes the current step (the argument is unused): marks it passed,
    /// reports it (10136, and 10155 for a completion node), removes its layer
    /// and moves on by one. Nothing when the current step has no state.
    void triggerComplete(bool save);
    /// Takes the shown step off the command layer and leaves it to show
    /// again at the next window that offers its anchor (the step stays
    /// current and unpassed).
    void withdrawShownStep();
    /// Finishes the tutorial at once and reports it.
    void skipTutorial();

    /// Steps to complete unseen now: the forced value when set, else the last
    /// passed step's gataOpenSkip while the chapter window is current; 0 = show.
    int GataOpenSkip() const;
    /// Forces GataOpenSkip's answer; 0 returns to the rule.
    void setOpenSkip(int steps) { m_nOpenSkip = steps; }
    /// 0-based list row of the anchor (last passed step's cellIndex - 1), else 0.
    int getCellIndex() const;
    /// Function type the world menu points at (last passed step's funid), else 0.
    int getFunID() const;
    /// Whether the campaign result goes home after the last passed step.
    bool getCompletePveGoHome() const;
    /// False when the role's level is one of the trigger levels, else true.
    bool getNextLayerRoleLevelUp() const;

    /// 10153 (no body): asks for the guide state.
    void cs_role_get_guide_state();
    /// 10155 {uint16 part}.
    void cs_role_set_guide_state(uint16_t part);
    /// 10136 {uint16 step id}; no reply.
    void cs_role_log_guide_state(uint16_t id);
    /// Reads 10154 {uint16 part} from the body; a short body changes nothing.
    void sc_role_get_guide_state(SerBuffer* body);
    /// Reply handler of 10154 and 10156.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_TutorialManager() = default;
    /// Reads the step file unless it was read (or its read failed) before.
    void ensureTempletes() const;
    /// Marks the step file read, failed or not, and reads it; the templates
    /// and the values derived from them are the tutorial's cache of the file,
    /// so a const lookup may read it.
    bool readTempletes() const;
    QD_TutorialData* stateByID(int id) const;
    /// Template of the last passed step, or null.
    QD_TutorialTemplete* lastPassedTemplete() const;
    /// Removes the layer of the current step from the command layer.
    void removeCurrentFromHost() const;
    void clearTempletes() const;
    void clearStates();
    void finish();

    bool m_bIsOpen = false;
    int m_nCurTypeID = 0;
    int m_nStatusID = 200;
    int m_nStatusNeedDel = 0;
    int m_nPart = 0;
    bool m_bSkipTutorial = false;
    bool m_bIsPause = false;
    bool m_bHasDialog = false;
    int m_nOpenSkip = 0;
    mutable int m_nMaxPart = 0;
    mutable int m_nMaxTypeID = 0;
    mutable std::vector<QD_TutorialTemplete*> m_templetes;  // retained, file order
    std::vector<QD_TutorialData*> m_states;                 // retained, template order
    mutable std::vector<int> m_triggerLevels;
    mutable bool m_bTempletesRead = false;
    std::map<std::string, bool> m_blocking;

    static QD_TutorialManager* s_pInstance;
    static WindowTest s_chapterWindowTest;
};
