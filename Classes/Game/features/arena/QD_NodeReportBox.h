#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
struct SerBuffer;
class RichBox;

/// One top-eight fight of the ladder.
struct p_pvp_replay_info {
    std::string firstName;
    std::string secondName;
    /// Formatted into the row's description after the names.
    uint16_t firstNumber = 0;
    /// Carried with the row, not shown.
    uint16_t secondNumber = 0;
    uint64_t replayId = 0;
    /// Server time (seconds) of the fight.
    uint32_t time = 0;

    /// Reads one row in wire order; a missing string reads as empty, a
    /// missing number as 0. False when the row was cut.
    bool read(SerBuffer* buffer);
};

// One report row ("ccbfiles/obj_battlemail_type_1.ccbi"): the description
// of a fight (entry 301 of "email_content.xml" filled with the names), how
// long ago it was, and the beat-back and replay buttons, which go to the
// nearest QD_ReportBoxDelegate among the row and its ancestors.
// Main thread only.
class QD_NodeReportBox : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    static QD_NodeReportBox* create();
    ~QD_NodeReportBox() override;

    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    virtual void onBeatBackClicked(engine::CCObject* sender);
    virtual void onReplayClicked(engine::CCObject* sender);
    virtual uint64_t getReportUid() const { return m_nReportUid; }
    virtual void setReportUid(uint64_t uid) { m_nReportUid = uid; }

    /// The row's fight: description, replay id, the row shown, its age.
    void setReportInfo(const p_pvp_replay_info& info);
    void getReportInfo(p_pvp_replay_info& info) const { info = m_info; }
    /// Shows `text` (rich-text markup) in the description, top-aligned.
    void setRichBoxString(const char* text);
    /// "%d天前" from a day on, "今日" before that and for a time after the
    /// server's.
    void setTime(unsigned int time);
    void visableBeatBackMenu(bool show);
    /// The row's size ("size"); false without that member.
    bool getNodeSize(engine::CCSize& size) const;

    engine::CCLabelTTF* getTimeLabel() const { return m_pTime; }
    RichBox* getDescription() const { return m_pRichBox; }
    engine::CCNode* getBeatBackButton() const { return m_pBeatBack; }
    engine::CCNode* getReplayButton() const { return m_pReplay; }
    /// The text last shown in the description.
    const std::string& getDescriptionText() const { return m_text; }

private:
    template <typename Call>
    void toDelegate(Call call);

    uint64_t m_nReportUid = 0;
    p_pvp_replay_info m_info;
    unsigned int m_nTime = 0;
    std::string m_text;
    engine::CCNode* m_pBeatBack = nullptr;       // retained
    engine::CCNode* m_pReplay = nullptr;         // retained
    engine::CCLabelTTF* m_pTime = nullptr;       // retained
    engine::CCNode* m_pRichBoxPosition = nullptr;  // retained
    engine::CCNode* m_pSize = nullptr;           // retained
    RichBox* m_pRichBox = nullptr;               // a child of the text area
};
