#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
class JN_1v3Record;
class JN_3v3Record;
class RichBox;

// One report row of the 3v3 window ("ccbfiles/obj_3v3_report.ccbi"): an own
// match (outcome, both teams' names, rewards) or a 1V3 story in rich text,
// with its date and a replay button that asks the server for its fights.
class JN_3v3ReportUnit : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_3v3_report.ccbi";

    /// Autoreleased cells, or null when the layout fails.
    static JN_3v3ReportUnit* create(JN_3v3Record* record);
    static JN_3v3ReportUnit* create(JN_1v3Record* record);
    ~JN_3v3ReportUnit() override;
    bool init() override;
    void setData(JN_3v3Record* record);
    void setData(JN_1v3Record* record);
    void onResetWnd() override;
    /// "今日" up to 86399 seconds old, else "%d天前"; a time after the server
    /// clock reads "今日".
    void setTime(unsigned int timestamp);
    /// The cell size, measured from the layout's "m_pNodeSize" once per run.
    static engine::CCSize getSize();
    /// The story of a 1V3 report: the names escaped for the markup.
    static std::string story(const JN_1v3Record& record);
    void onReplayClicked(engine::CCObject* sender, unsigned int event);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::CCLabelTTF* getTimeLabel() const { return m_pTTFTime; }
    engine::CCLabelTTF* getResultLabel() const { return m_pTTFResult; }
    engine::CCLabelTTF* getRewardLabel() const { return m_pTTFReward; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pTTF1v3Title; }
    engine::CCNode* getSelfNode() const { return m_pNodeSelf; }
    engine::CCNode* getStoryNode() const { return m_pNode1v3; }
    RichBox* getRichBox() const { return m_pRichBox; }

private:
    JN_3v3Record* m_pOwn = nullptr;     // retained
    JN_1v3Record* m_pGod = nullptr;     // retained
    RichBox* m_pRichBox = nullptr;      // retained
    engine::CCNode* m_pNodeSize = nullptr;
    engine::CCLabelTTF* m_pTTFTime = nullptr;
    engine::CCLabelTTF* m_pTTF1v3Title = nullptr;
    engine::CCNode* m_pNodeSelf = nullptr;
    engine::CCLabelTTF* m_pTTFResult = nullptr;
    engine::CCLabelTTF* m_pTTFSelfMember = nullptr;
    engine::CCLabelTTF* m_pTTFOtherMember = nullptr;
    engine::CCLabelTTF* m_pTTFReward = nullptr;
    engine::CCNode* m_pNode1v3 = nullptr;
};
