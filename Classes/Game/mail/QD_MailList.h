#pragma once

#include "frame/QD_LayerWindow.h"
#include "mail/QD_MailData.h"

namespace engine {
class CCLabelTTF;
}

// The battle-report list the ladder and treasure pages embed, over one
// report table of the mail store. The reports themselves are not read yet:
// the list stands empty with a line saying so. Main thread only.
class QD_MailList : public QD_LayerWindow {
public:
    static QD_MailList* create();
    bool init() override;

    void setCurrentTable(kmMailsTable table) { m_table = table; }
    kmMailsTable getCurrentTable() const { return m_table; }
    /// Sizes the list to its container and shows its top.
    void setScrollSize(const engine::CCSize& size);

private:
    kmMailsTable m_table = kmMailsTable_PvpReport;
    engine::CCLabelTTF* m_pEmpty = nullptr;  // a child
};
