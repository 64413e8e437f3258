/*
 * Shows the agreement text from a bundled HTML file as a full page with a return button. create()
 * builds the view and loads the file at once, and the caller only has to add it to a parent. The
 * return button removes it again.
 */
#include "Views/PelkUserAgreementView.h"

#include "UIScreen.h"
#include "platform/CCFileUtils.h"

std::shared_ptr<PelkUserAgreementView> PelkUserAgreementView::create()
{
    std::shared_ptr<PelkUserAgreementView> view(new PelkUserAgreementView());
    view->build();
    return view;
}

PelkUserAgreementView::PelkUserAgreementView() : PelkDialog(openingScreen(false)) {}

void PelkUserAgreementView::build()
{
    const bool pad = uikit::UIScreen::isPad();
    setBackgroundColor(uikit::UIColor::white());
    // The page takes the touches that miss the return button.
    setTapHandler([] {});
    const float width = frame().width, height = frame().height;
    m_webView = std::make_shared<uikit::UIWebView>(
        uikit::UIRect{0, pad ? 44.0f : 35.0f, width, height - 35});
    m_webView->setFontSize(pad ? 24 : 13);
    addSubview(m_webView);
    m_btnReturn = addTopBar(pad);
    if (pad) m_btnReturn->addTouchDown([this](uikit::UIButton&) { backToSuper(); });
    else m_btnReturn->addTouchUpInside([this](uikit::UIButton&) { backToSuper(); });

    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(kAgreementFile);
    std::string html;
    unsigned long size = 0;
    // The loaded buffer is owned here and freed on return. If the file is not found or not read,
    // html stays empty and the page is blank.
    std::unique_ptr<unsigned char[]> bytes(path.empty() ? nullptr : files->getFileData(path.c_str(), "rb", &size));
    if (bytes) html.assign(reinterpret_cast<const char*>(bytes.get()), size);
    m_webView->loadHTMLString(html);
}

void PelkUserAgreementView::backToSuper()
{
    // The parent may hold the last reference, so removal could otherwise destroy the view inside
    // its own method.
    const auto keep = keepAlive();
    removeFromSuperview();
}
