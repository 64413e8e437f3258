#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

class QD_ShopInfo;

// Base of the shop window's pages that list goods in a table: the cell size
// (measured on a goods cell without goods), the page's shop (looked up again
// at every refresh), the table (made once, on the panel the page binds) and
// the filtered goods list of the pages that filter. Main thread only.
class JN_ShopPageBase : public QD_LayerWindow,
                        public engine::extension::CCTableViewDataSource,
                        public engine::extension::CCTableViewDelegate,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    JN_ShopPageBase();
    ~JN_ShopPageBase() override;

    bool init() override;
    /// Looks the shop up; the first time also makes the table on the panel.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return 0; }
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    virtual uint16_t getShopID() const { return m_nShopID; }
    virtual void setShopID(uint16_t id) { m_nShopID = id; }

    QD_ShopInfo* getShop() const { return m_pShop; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    const engine::CCSize& getCellSize() const { return m_cellSize; }

    /// The page's shop id from the "shopid" of an entry of "shop_setting.xml";
    /// 0 (no shop) when the entry is absent.
    static uint16_t shopIdOfSetting(unsigned short entry);

    /// The buy reply for the goods pages: a refresh after a success (10705,
    /// result 1).
    void onServerMsgRecv(engine::CCNode* node, void* response);

protected:
    /// For the goods pages: reads `layout` with the page as owner, shows and
    /// adds its root, takes the shop id of `settingEntry` and follows the buy
    /// reply until destroyed. False when the layout cannot be read.
    bool initGoodsPage(const char* layout, unsigned short settingEntry);
    /// A new table cell holding `content` centred.
    engine::extension::CCTableViewCell* cellHolding(engine::CCNode* content);
    /// Binds the page node and the table panel of a page layout.
    bool bindPage(const char* name, engine::CCNode* node, const char* pageName, const char* panelName);

    engine::CCSize m_cellSize;
    QD_ShopInfo* m_pShop = nullptr;  // the model's, looked up at each refresh
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCNode* m_pPanel = nullptr;
    engine::CCNode* m_pPage = nullptr;
    engine::CCPoint m_pagePosition;
    engine::CCArray* m_pGoodsList = nullptr;  // retained; the filtering pages' goods
    uint16_t m_nShopID = 0;
};
