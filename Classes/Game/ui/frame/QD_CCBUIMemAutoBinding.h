#pragma once

#include <map>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

// A window that keeps the layout members named by decimal numbers under that
// number and offers text, visibility and child operations by number. Members
// named by words (or by 0) are accepted and dropped.
class QD_CCBUIMemAutoBinding : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    ~QD_CCBUIMemAutoBinding() override;
    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The node under `id` as a T, or null.
    template <typename T>
    T* getItem(unsigned int id) const
    {
        auto it = m_items.find(id);
        return it == m_items.end() ? nullptr : dynamic_cast<T*>(it->second);
    }
    /// Sets the text of the label under `id`; nothing when there is none.
    void setItemText(unsigned int id, const char* text);
    void visiableItem(unsigned int id, bool visible);
    void itemAddChild(unsigned int id, engine::CCNode* child);
    void itemAddChild(unsigned int id, engine::CCNode* child, int tag);

private:
    engine::CCNode* item(unsigned int id) const;

    std::map<unsigned int, engine::CCNode*> m_items;  // each retained
};
