#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_TaskServerData;

// One row of the task window ("ccbfiles/obj_main_task.ccbi"): title,
// description, reward strip, progress and the status button that accepts a
// task or hands it in, and a go-to button opening where the task is done.
// The row keeps the task's id and kind and looks its record up in the task
// interface whenever it draws or is tapped: once the server has removed the
// task the row draws nothing more and its buttons do nothing.
class JN_NodeTaskItem : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_main_task.ccbi";

    /// The row of a record of the list of `kind`; null for a null record or
    /// a missing layout.
    static JN_NodeTaskItem* create(const JN_TaskServerData* record, unsigned short kind);
    ~JN_NodeTaskItem() override;
    using QD_LayerWindow::init;
    virtual bool init(const JN_TaskServerData* record, unsigned short kind);

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Accept (status 1) or hand in (status 3) through the task window above
    /// the row; any other status toasts "错误的操作".
    virtual void onStatusClicked(engine::CCObject* sender, unsigned int event = 0);
    /// Opens the task's change-page function.
    void onChangePageClicked(engine::CCObject* sender, unsigned int event = 0);

    unsigned int getTaskId() const { return m_nTaskId; }
    unsigned short getKind() const { return m_nKind; }
    engine::CCLabelTTF* getTitleLabel() const { return ttf_task_title; }
    engine::CCLabelTTF* getDescriptionLabel() const { return ttf_task_description; }
    engine::CCLabelTTF* getProgressLabel() const { return schedule; }
    engine::extension::CCControlButton* getStatusButton() const { return btn_status; }
    engine::CCNode* getComplateNode() const { return node_complate; }
    engine::CCNode* getReadyMark() const { return sp_complate; }
    engine::CCNode* getRewardNode() const { return node_reaward_start; }
    engine::CCNode* getChangePageNode() const { return node_changePage; }

private:
    /// The row's record in its list, or null when the server removed it.
    JN_TaskServerData* record() const;
    void setButtonTitle(const char* title);

    engine::CCLabelTTF* ttf_task_title = nullptr;
    engine::CCLabelTTF* ttf_task_description = nullptr;
    engine::CCNode* node_complate = nullptr;
    engine::CCNode* sp_complate = nullptr;
    engine::extension::CCControlButton* btn_status = nullptr;
    engine::CCNode* node_reaward_start = nullptr;
    unsigned int m_nTaskId = 0;
    unsigned short m_nKind = 0;
    engine::CCLabelTTF* schedule = nullptr;
    engine::CCSprite* m_pTaskHead = nullptr;
    engine::CCNode* node_changePage = nullptr;
};
