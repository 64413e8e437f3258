/*
 * Collects the nodes a layout hands over by member name and keeps those whose name begins with a
 * positive number, in a map keyed by that number. The text, visibility and child calls find their
 * node there and do nothing when it is absent. Each entry owns one reference, given back when it
 * is replaced or the window is destroyed.
 */
#include "ui/frame/QD_CCBUIMemAutoBinding.h"

#include <cstdlib>

#include "label_nodes/CCLabelTTF.h"

QD_CCBUIMemAutoBinding::~QD_CCBUIMemAutoBinding()
{
    for (auto& [id, node] : m_items) node->release();
}

bool QD_CCBUIMemAutoBinding::init() { return engine::CCLayer::init(); }

bool QD_CCBUIMemAutoBinding::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // Leading digits, as atoi reads them; 0 (a word, or the number 0) is not kept.
    const long number = name ? std::strtol(name, nullptr, 10) : 0;
    if (number <= 0 || number > 0xFFFFFFFFL || !node) return true;
    const auto id = static_cast<unsigned int>(number);
    // Taken before the old entry is released, so assigning the same node again under one id cannot
    // destroy it in between.
    node->retain();
    auto [it, inserted] = m_items.emplace(id, node);
    if (!inserted) {
        it->second->release();
        it->second = node;
    }
    return true;
}

engine::CCNode* QD_CCBUIMemAutoBinding::item(unsigned int id) const
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

void QD_CCBUIMemAutoBinding::setItemText(unsigned int id, const char* text)
{
    if (auto* label = getItem<engine::CCLabelTTF>(id)) label->setString(text ? text : "");
}

void QD_CCBUIMemAutoBinding::visiableItem(unsigned int id, bool visible)
{
    if (engine::CCNode* node = item(id)) node->setVisible(visible);
}

void QD_CCBUIMemAutoBinding::itemAddChild(unsigned int id, engine::CCNode* child)
{
    engine::CCNode* node = item(id);
    if (node && child) node->addChild(child);
}

void QD_CCBUIMemAutoBinding::itemAddChild(unsigned int id, engine::CCNode* child, int tag)
{
    engine::CCNode* node = item(id);
    if (node && child) node->addChild(child, 0, tag);
}
