/*
 * Collects the nodes a layout names into a map while the layout is being read, then lets the
 * window reach them by name. The reader calls back into the assign and resolve methods during
 * loadResource, so the selector lists have to be in place before it. Lookups of absent names give
 * null, which the show and write helpers turn into no action.
 */
#include "ui/frame/detail/NamedMemberWindow.h"

#include <cstring>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "label_nodes/CCLabelTTF.h"

namespace socialui {

NamedMemberWindow::~NamedMemberWindow()
{
    for (auto& [name, node] : m_members) node->release();
}

engine::CCNode* NamedMemberWindow::initWithLayout(const char* layout, ControlSelectors controls, MenuSelectors menus,
                                                  int z)
{
    // Stored before loadResource, because the resolvers search these lists while the layout is
    // read.
    m_controls = std::move(controls);
    m_menus = std::move(menus);
    engine::CCNode* root = loadResource(layout);
    if (root) addChild(root, z);
    return root;
}

engine::CCNode* NamedMemberWindow::member(const char* name) const
{
    // The key is built as a std::string from `name`, so `name` must not be null.
    auto found = m_members.find(name);
    return found == m_members.end() ? nullptr : found->second;
}

engine::CCLabelTTF* NamedMemberWindow::labelMember(const char* name) const
{
    // Null also when the member exists but is not a label.
    return dynamic_cast<engine::CCLabelTTF*>(member(name));
}

void NamedMemberWindow::showMember(const char* name, bool visible) const
{
    if (engine::CCNode* node = member(name)) node->setVisible(visible);
}

void NamedMemberWindow::setLabel(const char* name, const std::string& text) const
{
    if (engine::CCLabelTTF* label = labelMember(name)) label->setString(text.c_str());
}

bool NamedMemberWindow::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class has first pick; a name it takes never enters the map.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name || !node) return false;
    // Retained before the old node is released, so assigning the same node twice under one name
    // cannot destroy it.
    node->retain();
    auto [at, added] = m_members.emplace(name, node);
    if (!added) {
        at->second->release();
        at->second = node;
    }
    return true;
}

engine::CallFuncOSelector NamedMemberWindow::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    // Names are compared by content, and the first match in the list wins.
    for (const auto& [selectorName, selector] : m_menus)
        if (std::strcmp(selectorName, name) == 0) return selector;
    return nullptr;
}

engine::ControlSelector NamedMemberWindow::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    for (const auto& [selectorName, selector] : m_controls)
        if (std::strcmp(selectorName, name) == 0) return selector;
    return nullptr;
}

engine::extension::CCTableViewCell* emptyCell(engine::extension::CCTableView* table)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    // A reused cell may still carry its former row's children.
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::extension::CCTableViewCell::create();
    return cell;
}

}  // namespace socialui
