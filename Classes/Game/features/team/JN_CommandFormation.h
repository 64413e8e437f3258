#pragma once

#include "ui/nav/CCFunctionInterface.h"

// The feature interface of the line-up (function type 306). Its dialog is the
// line-up command page opened on the page type it keeps; a tap on its
// entrance always opens the general equipment page (22).
class JN_CommandFormation : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 306;

    QD_LayerWindow* createEntryDialog() override;
    /// QD_LayerGerCommand::create(page type).
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// Completes an open tutorial step, sets page type 22 and puts the command
    /// page in the main scene's slot; without one, toasts the unlock level.
    void onEntryClicked(engine::CCObject* sender) override;
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onLoadingScene() override {}

    int getPageType() const { return m_nPageType; }
    void setPageType(int type) { m_nPageType = type; }

private:
    int m_nPageType = 22;
};
