#pragma once

#include <cstdint>
#include <string>

#include "ui/frame/QD_LayerWindowEx.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
}  // namespace engine
class RichBox;

// One row of a mail or battle-report list ("ccbfiles/obj_mail_type.ccbi"):
// the mail's rich text, its age and the buttons its kind allows. It holds
// only the uid of its mail and reads the rest from the mail model on each
// refresh. Main thread only.
class QD_MailSubItem : public QD_LayerWindowEx {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_mail_type.ccbi";

    static QD_MailSubItem* create();
    QD_MailSubItem();
    ~QD_MailSubItem() override;

    virtual uint64_t getMailUid() const { return m_nMailUid; }
    /// Binds the cell to a mail; the owner marks it dirty.
    virtual void setMailUid(uint64_t uid) { m_nMailUid = uid; }

    void onInitDidFinish() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;

    /// The rich text, top-aligned in "RichBoxPosition".
    void onSetRbfText(const std::string& text);
    /// The age text of a mail sent at `time` when the server clock reads
    /// `now`: entry 27 of "gameinfo.xml" with the days since it was sent
    /// (counting the local midnights passed), else entry 26.
    static std::string ageText(uint32_t time, uint32_t now);

    void OnClickReply(engine::CCObject* sender);
    void OnClickTake(engine::CCObject* sender);
    void OnClickAgree(engine::CCObject* sender);
    void OnClickDelete(engine::CCObject* sender);
    void OnClickRefuse(engine::CCObject* sender);
    void OnClickReplay(engine::CCObject* sender);
    void OnClickBeatBack(engine::CCObject* sender);

    engine::CCNode* getButton(const char* name) const;
    RichBox* getRichBox() const { return m_pRichBox; }
    engine::CCLabelTTF* getTimeLabel() const { return m_pTime; }

private:
    engine::CCNode* m_pAgree = nullptr;
    engine::CCNode* m_pDelete = nullptr;
    engine::CCNode* m_pRefuse = nullptr;
    engine::CCNode* m_pReply = nullptr;
    engine::CCNode* m_pTake = nullptr;
    engine::CCNode* m_pBeatBack = nullptr;
    engine::CCNode* m_pReplay = nullptr;
    engine::CCNode* m_pRichBoxPosition = nullptr;
    engine::CCLabelTTF* m_pTime = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCNode* m_pSize = nullptr;
    RichBox* m_pRichBox = nullptr;  // retained
    uint64_t m_nMailUid = 0;
};
