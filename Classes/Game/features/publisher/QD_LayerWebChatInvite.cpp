#include "features/publisher/QD_LayerWebChatInvite.h"

#include "OCandCppHelper.h"
#include "model/base/LayoutReading.h"

QD_LayerWebChatInvite* QD_LayerWebChatInvite::create() { return createWithInit<QD_LayerWebChatInvite>(); }

bool QD_LayerWebChatInvite::init()
{
    if (!QD_LayerWindow::init()) return false;
    if (!initWithLayout(kLayout, {})) return false;
    setLabel("m_pLabelVersion", OCandCppHelper::getVervion());
    // The login screen's artwork becomes the card's picture.
    if (engine::CCNode* file = member("m_pFile")) {
        if (engine::CCNode* artwork = readLayout(kArtwork, this)) file->addChild(artwork);
    }
    // The artwork's own version label is bound last; it shows the version too.
    setLabel("m_pLabelVersion", OCandCppHelper::getVervion());
    return true;
}

void QD_LayerWebChatInvite::setInviteCode(const char* code) { setLabel("m_pInviteCode", code ? code : ""); }

void QD_LayerWebChatInvite::setTextDetail(const char* text) { setLabel("m_pLabelDetail", text ? text : ""); }
