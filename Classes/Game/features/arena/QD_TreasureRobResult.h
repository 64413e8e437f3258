#pragma once

#include <cstdint>
#include <string>

#include "ui/frame/QD_LayerWindowEx.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
struct sTreasureRobResult;

// The result over the battle scene after a rob fight ("ccbfiles/gui_result_pvp2.ccbi"):
// won or lost against whom, the piece fought for and whether it was taken
// (with its reward pop-up), the reputation gained, and the buttons to fight
// the same player again, compare line-ups, or go back. Main thread only.
class QD_TreasureRobResult : public QD_LayerWindowEx {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_result_pvp2.ccbi";
    /// What the taken piece's pop-up shares.
    static constexpr uint16_t kShareType = 10008;

    /// Null when the layout cannot be read.
    static QD_TreasureRobResult* create();
    /// Registers this layer as the result of fight kind 3.
    static void registerKind();
    QD_TreasureRobResult();
    ~QD_TreasureRobResult() override;

    /// Fills the layer from the battle scene's copy of the outcome.
    void setTreasureRobData(const sTreasureRobResult* result);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onClickFight(engine::CCObject* sender, unsigned int event);
    void onClickBack(engine::CCObject* sender, unsigned int event);
    void onClickCompare(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getResultLine() const { return m_pResultDes; }
    engine::CCLabelTTF* getGoodsLabel() const { return m_pGoods; }
    engine::CCLabelTTF* getTakenLine() const { return m_pDes; }
    engine::CCLabelTTF* getReputeLabel() const { return m_pRepute; }
    engine::extension::CCControlButton* getFightButton() const { return m_pFight; }
    const std::string& getPlayedTimeline() const { return m_played; }

private:
    uint8_t m_nWin = 0;
    std::string m_sName;
    uint32_t m_nTaken = 0;
    uint32_t m_nMaterial = 0;
    engine::CCLabelTTF* m_pResultDes = nullptr;  // retained
    engine::CCLabelTTF* m_pGoods = nullptr;      // retained
    engine::CCLabelTTF* m_pDes = nullptr;        // retained
    engine::CCLabelTTF* m_pRepute = nullptr;     // retained
    engine::extension::CCControlButton* m_pFight = nullptr;  // retained
    bool m_bBack = false;
    std::string m_played;
};
