/*
 * Runs a stack of screens under one bar: m_stack holds their order, m_owned keeps the pushed ones
 * alive and m_retired holds popped ones until the next advance. A push or pop changes the stack
 * and the bar's items at once and leaves only the movement of the view to advance. An animated pop
 * keeps the leaving view on show until finishSlide passes its screen to retire. setNavBg gives the
 * bar and the screens their frames, so it has to follow construction.
 */
#include "UIWindow/PelkNavigationController.h"

#include <algorithm>

#include "UIScreen.h"
#include "Utility/PelkDevice.h"

PelkNavigationController::PelkNavigationController(PelkViewController& root)
    : m_stack{&root}, m_bar(std::make_shared<uikit::UIImageView>())
{
    m_bar->setClassName("PelkNavigationBar");
    m_bar->setImageName(kBarImage);
    m_orientation = uikit::UIScreen::statusBarOrientation();
}

PelkNavigationController::~PelkNavigationController()
{
    // The root is not in m_owned, so removing its view is left to the key window. A screen still
    // sliding out is in the list and is covered here.
    for (const auto& screen : m_owned) screen->view()->removeFromSuperview();
}

std::shared_ptr<uikit::UIView> PelkNavigationController::loadView()
{
    auto view = std::make_shared<uikit::UIView>();
    view->setClassName(className());
    view->addSubview(m_stack.front()->view());
    view->addSubview(m_bar);
    // The navigation's view is not stored until loadView returns, so a root must not push from
    // this call: the push asks for the view and would enter loadView again.
    m_stack.front()->viewWillAppear();
    showBarItems();
    return view;
}

uikit::UIRect PelkNavigationController::screenFrame() const
{
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    // The bounds are in portrait axes, so landscape swaps them: 320 by 480 gives {0, 44, 320, 436}
    // in portrait and {0, 32, 480, 288} in landscape.
    const bool landscape = m_orientation == 3 || m_orientation == 4;
    const float width = landscape ? screen.height : screen.width;
    const float height = landscape ? screen.width : screen.height;
    const float bar = landscape ? 32 : 44;
    return {0, bar, width, height - bar};
}

void PelkNavigationController::setNavBg(int orientation)
{
    m_orientation = orientation;
    const uikit::UIRect below = screenFrame();
    // below.y is the bar's height, so the sum is the full height of the screen.
    view()->setFrame({0, 0, below.width, below.y + below.height});
    m_bar->setFrame({0, 0, below.width, below.y});
    // Systems up to 5.0 tint the bar instead of drawing its image.
    const bool tinted = PelkDevice::compareSystemVersion("5.0") <= 0;
    m_bar->setImageName(tinted ? "" : kBarImage);
    m_bar->setBackgroundColor(tinted ? uikit::UIColor{92 / 255.0f, 49 / 255.0f, 6 / 255.0f, 1} : uikit::UIColor::clear());
    for (PelkViewController* screen : m_stack) screen->view()->setFrame(below);
    // Comes after the bar has its frame, since the items are placed by its width and height.
    showBarItems();
}

void PelkNavigationController::showBarItems()
{
    while (!m_bar->subviews().empty()) m_bar->subviews().back()->removeFromSuperview();
    PelkViewController& top = *m_stack.back();
    const float width = m_bar->frame().width, bar = m_bar->frame().height;
    // The left item stands at the bar's left edge, the title view in its
    // middle, both centred in its height.
    if (const auto left = top.leftBarItem()) {
        const uikit::UIRect f = left->frame();
        left->setFrame({kItemInset, (bar - f.height) / 2, f.width, f.height});
        m_bar->addSubview(left);
    }
    if (const auto title = top.titleView()) {
        const uikit::UIRect f = title->frame();
        // A 100 by 20 title on a 320 by 44 bar lands at x 110, y 12, whatever the width of the
        // left item.
        title->setFrame({(width - f.width) / 2, (bar - f.height) / 2, f.width, f.height});
        m_bar->addSubview(title);
    }
}

void PelkNavigationController::pushViewController(std::unique_ptr<PelkViewController> screen, bool animated)
{
    if (!screen) return;
    // m_slide has room for one move. Overwriting a running pop would leave its view in place and
    // its screen in m_owned, off the stack.
    finishSlide();
    PelkViewController* pushed = screen.get();
    m_owned.push_back(std::move(screen));
    pushed->setNavigated(true);
    // Sent before the new screen joins the stack, while back() is still the one being covered.
    m_stack.back()->viewWillDisappear();
    const uikit::UIRect below = screenFrame();
    const std::shared_ptr<uikit::UIView>& view = pushed->view();
    view->setFrame({animated ? below.width : 0, below.y, below.width, below.height});
    // Under the bar, over the screens below it.
    uikit::UIView& root = *this->view();
    m_bar->removeFromSuperview();
    root.addSubview(view);
    root.addSubview(m_bar);
    m_stack.push_back(pushed);
    pushed->viewWillAppear();
    showBarItems();
    if (animated) m_slide = Slide{view, below.width, 0, 0, {}};
}

void PelkNavigationController::popViewControllerAnimated(bool animated)
{
    if (m_stack.size() <= 1) return;
    finishSlide();
    PelkViewController* popped = m_stack.back();
    m_stack.pop_back();
    popped->viewWillDisappear();
    m_stack.back()->viewWillAppear();
    showBarItems();
    if (animated) {
        // The popped screen has left m_stack but is still in m_owned, so the pointer in the slide
        // stays good until finishSlide retires it. Its view starts from its present x and goes one
        // screen width to the right.
        m_slide = Slide{popped->view(), popped->view()->frame().x, screenFrame().width, 0, {popped}};
    } else {
        retire(popped);
    }
}

void PelkNavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_stack.size() <= 1) return;
    finishSlide();
    // The screens between go at once; the top one slides.
    while (m_stack.size() > 2) {
        // Takes the screen just below the top each time: root, A, B, C loses B, then A, and C is
        // left to slide off the root. Those between had viewWillDisappear when they were covered,
        // so none is sent here.
        PelkViewController* between = m_stack[m_stack.size() - 2];
        m_stack.erase(m_stack.end() - 2);
        retire(between);
    }
    popViewControllerAnimated(animated);
}

void PelkNavigationController::retire(PelkViewController* screen)
{
    screen->view()->removeFromSuperview();
    const auto owned = std::find_if(m_owned.begin(), m_owned.end(),
                                    [screen](const std::unique_ptr<PelkViewController>& p) { return p.get() == screen; });
    if (owned == m_owned.end()) return;
    m_retired.push_back(std::move(*owned));
    m_owned.erase(owned);
}

void PelkNavigationController::advance(float seconds)
{
    // Released before the slide moves on: nothing of theirs runs any more.
    m_retired.clear();
    if (!m_slide.view) return;
    m_slide.elapsed += seconds;
    const float t = m_slide.elapsed >= kSlideSeconds ? 1.0f : m_slide.elapsed / kSlideSeconds;
    uikit::UIRect f = m_slide.view->frame();
    f.x = m_slide.fromX + (m_slide.toX - m_slide.fromX) * t;
    m_slide.view->setFrame(f);
    // Screens retired by this call wait for the next one, because the release above has already
    // run.
    if (t >= 1.0f) finishSlide();
}

void PelkNavigationController::finishSlide()
{
    if (!m_slide.view) return;
    uikit::UIRect f = m_slide.view->frame();
    f.x = m_slide.toX;
    m_slide.view->setFrame(f);
    // The list is taken out and the slide cleared before the screens are retired, so the
    // navigation no longer counts as sliding by then.
    const std::vector<PelkViewController*> leaving = std::move(m_slide.leaving);
    m_slide = Slide{};
    for (PelkViewController* screen : leaving) retire(screen);
}
