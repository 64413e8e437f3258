#pragma once

#include <map>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

struct SerBuffer;
class QD_HeadMessage;
namespace engine {
class CCArray;
class CCLabelTTF;
namespace extension {
class CCScrollView;
}
}  // namespace engine

// The header strip of the main scene on which server-wide announcements
// scroll from right to left, one at a time ("ccbfiles/gui_warning_header.ccbi").
// It receives seven pushes (10212, 10301, 10307, 10308, 30001-30003), queues
// each as a QD_HeadMessage (at most 51 waiting; later pushes are dropped) and
// shows the queue in arrival order: a message starts just right of the strip
// and moves left at a tenth of the strip's width per second; the next starts
// when it has left the strip. Texts are labels in the font of "headerInfo",
// chained left to right. Main thread only.
class QD_LayerWarningHeader : public engine::CCLayer,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver,
                              public engine::extension::CCNodeLoaderListener {
public:
    static constexpr int kPushIds[] = {10212, 10301, 10307, 10308, 30001, 30002, 30003};
    /// Pushes arriving while more than this many messages wait are dropped.
    static constexpr unsigned int kMaxQueued = 50;
    static constexpr const char* kTemplateFile = "xml/head_notice_message.xml";

    /// The live header, or null.
    static QD_LayerWarningHeader* m_pSharedLayer;

    /// Null when the layout cannot be read.
    static QD_LayerWarningHeader* create();
    QD_LayerWarningHeader();
    ~QD_LayerWarningHeader() override;
    bool init() override;

    /// Handler of the seven pushes (`data` is the SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* data);
    /// The queued message that push `id` with this body makes (autoreleased);
    /// null for an id that is not one of the seven. Missing fields keep their
    /// defaults (0, empty).
    static QD_HeadMessage* readMessage(int id, SerBuffer* body);
    /// One parameter of push 10308 (autoreleased CCString or
    /// QD_MessageSpItem), or null when the tag ends the list.
    static engine::CCObject* getStringBuffer(SerBuffer* buffer);

    /// Queues a message (dropped when more than kMaxQueued wait) and starts it
    /// when the header is idle.
    void addMessage(QD_HeadMessage* message);
    /// Finishes the current message and starts the next one that shows.
    void onPopItem();
    /// The template text of `id`, or "" (templates have no length limit).
    std::string getMessageByID(short id);
    /// The label of one 10308 parameter.
    engine::CCLabelTTF* getLabel(engine::CCObject* parameter);
    /// Shows one plain text.
    void setHeaderString(const char* text);
    /// Starts the scroll of the message whose first label is `first`.
    void onStartMessageMove(engine::CCLabelTTF* first);
    /// The first label has left the strip: removes it and starts the next.
    void onMoevMessageOver(engine::CCNode* label);
    /// Button "onCommitClicked": hides the header; messages keep cycling.
    void onCommitClicked(engine::CCObject* sender);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onNodeLoaded(engine::CCNode*, engine::extension::CCNodeLoader*) override {}

    /// Messages waiting, the one shown included.
    unsigned int getQueueCount() const;
    /// The message shown, or null when idle.
    QD_HeadMessage* getCurrentMessage() const { return m_pCurrent; }
    /// The first label of the message shown, or null.
    engine::CCLabelTTF* getCurrentLabel() const { return m_pCurrentLabel; }
    /// The sum of the widths of the shown message's labels.
    float getMessageWidth() const { return m_fMessageWidth; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    engine::CCNode* getLayoutRoot() const { return m_pRoot; }
    engine::CCLabelTTF* getHeaderInfo() const { return m_pHeaderInfo; }

private:
    /// Renders `message`; false when it shows nothing (finished at once).
    bool render(QD_HeadMessage* message);
    /// A label in the header's font and standard colour.
    engine::CCLabelTTF* makeLabel(const std::string& text) const;
    /// Lays the labels out in a chain, adds the first and starts the scroll;
    /// false for none.
    bool showLabels(const std::vector<engine::CCLabelTTF*>& labels);
    bool renderTemplate(QD_HeadMessage* message);
    bool renderSentence(QD_HeadMessage* message);
    void loadTemplates();

    engine::CCNode* m_pRoot = nullptr;                       // child
    engine::CCLabelTTF* m_pHeaderInfo = nullptr;             // retained
    engine::CCNode* m_pNode = nullptr;                       // retained
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // child of m_pNode
    engine::CCArray* m_pQueue = nullptr;                     // retained
    QD_HeadMessage* m_pCurrent = nullptr;                    // held by the queue
    engine::CCLabelTTF* m_pCurrentLabel = nullptr;           // child of the container
    float m_fMessageWidth = 0;
    bool m_bTemplatesLoaded = false;
    std::map<int, std::string> m_templates;
};
