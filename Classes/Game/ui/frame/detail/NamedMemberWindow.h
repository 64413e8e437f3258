#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

namespace socialui {

// A window that reads its layout with itself as owner, keeps every named
// member it is given under its name, and answers the menu and control
// selectors its class lists. The small social windows (settings rows,
// invitation windows) are built on it.
class NamedMemberWindow : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    using ControlSelectors = std::vector<std::pair<const char*, engine::ControlSelector>>;
    using MenuSelectors = std::vector<std::pair<const char*, engine::CallFuncOSelector>>;

    ~NamedMemberWindow() override;

    /// The member named `name` (null when the layout has none).
    engine::CCNode* member(const char* name) const;
    engine::CCLabelTTF* labelMember(const char* name) const;
    /// Shows or hides a member; nothing when absent.
    void showMember(const char* name, bool visible) const;
    /// Writes a label member; nothing when absent.
    void setLabel(const char* name, const std::string& text) const;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

protected:
    /// Initialises the window as a layer and keeps the selectors; then, after
    /// `beforeLayout` (a shield, say), reads `layout` and adds it at `z`.
    /// The root, or null when the layout cannot be read.
    engine::CCNode* initWithLayout(const char* layout, ControlSelectors controls, MenuSelectors menus = {},
                                   int z = 0);

private:
    std::map<std::string, engine::CCNode*> m_members;  // retained
    ControlSelectors m_controls;
    MenuSelectors m_menus;
};

/// A vertical table filled from the top, of `frame`'s size, with `owner` as
/// data source and delegate, added to `frame`; retained once for the caller
/// (null for a null frame).
template <typename Owner>
engine::extension::CCTableView* addTopDownTable(Owner* owner, engine::CCNode* frame)
{
    if (!frame) return nullptr;
    engine::extension::CCTableView* table = engine::extension::CCTableView::create(owner, frame->getContentSize());
    if (!table) return nullptr;
    table->retain();
    table->setDelegate(owner);
    table->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    table->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    frame->addChild(table);
    return table;
}

/// A dequeued cell emptied of its children, or a new one.
engine::extension::CCTableViewCell* emptyCell(engine::extension::CCTableView* table);

}  // namespace socialui
