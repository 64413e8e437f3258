#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class QD_EmperorLiveData;

// One row of an emperor fight list: a fight ("ccbfiles/obj_king_rp_unit.ccbi":
// "%s 对阵 %s", the winner and a replay button) or a text line between fights
// (a QD_KingFightUnitDescrible of the client's own types 2 and 3, in
// "ccbfiles/obj_king_rp_unit2.ccbi" / "…unit3.ccbi"). A fight just announced
// live reveals its winner through the document's timeline the first time a
// row is built for it; later rows show the winner at once. Rows dispatch on
// the record's class: anything else makes an empty row. Main thread only.
class QD_NodeEmperorRpUnit : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kFightLayout = "ccbfiles/obj_king_rp_unit.ccbi";
    static constexpr const char* kRevealTimeline = "Default Timeline";
    /// Seconds the waiting indicator of a replay request stands at most.
    static constexpr float kReplayWaitSeconds = 60.0f;

    /// Autoreleased, or null when its document cannot be read. A null record
    /// makes a probe row (its size only).
    static QD_NodeEmperorRpUnit* create(engine::CCObject* record);
    ~QD_NodeEmperorRpUnit() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(engine::CCObject* record);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::CCSize getUnitSize() const;
    /// Shows the fight; reveals the winner when the fight is new.
    void structData(QD_EmperorLiveData* record, engine::extension::CCBAnimationManager* timelines);
    /// The replay button: keeps the fight in the manager and asks for its record.
    void onClickReport(engine::CCObject* sender, unsigned int event);

    QD_EmperorLiveData* getRecord() const { return m_pRecord; }
    engine::CCLabelTTF* getFighter() const { return m_pFighter; }
    engine::CCLabelTTF* getWiner() const { return m_pWiner; }
    engine::CCLabelTTF* getLabelWait() const { return m_pLabelWait; }
    /// Whether this row started the reveal timeline.
    bool revealed() const { return m_bRevealed; }

private:
    engine::CCLabelTTF* m_pFighter = nullptr;    // retained
    engine::CCLabelTTF* m_pWiner = nullptr;      // retained
    engine::CCNode* m_pCellSize = nullptr;       // retained
    engine::CCLabelTTF* m_pLabelWait = nullptr;  // retained
    QD_EmperorLiveData* m_pRecord = nullptr;     // retained
    bool m_bRevealed = false;
};
