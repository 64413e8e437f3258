/*
 * Lays out four round dots and moves an orange highlight along them with a repeating timer. create
 * runs build before handing the view out, so tick always has dots to index. Stopping keeps the
 * current index, and a restart goes on from there.
 */
#include "Views/PelkCustomDotIndcator.h"

#include <cmath>

#include "UIScreen.h"
#include "UITimer.h"

using namespace uikit;

std::shared_ptr<PelkCustomDotIndcator> PelkCustomDotIndcator::create()
{
    std::shared_ptr<PelkCustomDotIndcator> view(new PelkCustomDotIndcator());
    view->build();
    return view;
}

PelkCustomDotIndcator::~PelkCustomDotIndcator() { stopAnimate(); }

void PelkCustomDotIndcator::build()
{
    const bool pad = UIScreen::isPad();
    const float dot = pad ? 16 : 8;
    setFrame({0, 0, pad ? 152.0f : 62.0f, pad ? 22.0f : 12.0f});
    // On a phone (62 - 32) / 5 gives a gap of 6, with dots at 6, 20, 34 and 48; on a pad 17.6
    // rounds to 18.
    const float gap = std::round((frame().width - 4 * dot) / 5);
    for (int i = 0; i < 4; ++i) {
        auto button = std::make_shared<UIButton>(UIRect{gap + (gap + dot) * i, 4, dot, dot});
        button->setCornerRadius(dot / 2);
        button->setBackgroundColor(UIColor::darkGray());
        button->setUserInteractionEnabled(false);
        addSubview(button);
        m_dots.push_back(button);
    }
}

void PelkCustomDotIndcator::startAnimate()
{
    if (m_animateTimer) return;
    // Held weakly so that the running timer does not keep the view alive.
    std::weak_ptr<UIView> weak = shared_from_this();
    m_animateTimer = UITimer::schedule(0.4f, true, [weak] {
        if (auto view = weak.lock()) static_cast<PelkCustomDotIndcator*>(view.get())->tick();
    });
    m_animateTimer->retain();
}

void PelkCustomDotIndcator::stopAnimate()
{
    if (!m_animateTimer) return;
    m_animateTimer->invalidate();
    m_animateTimer->release();
    m_animateTimer = nullptr;
}

void PelkCustomDotIndcator::tick()
{
    m_dots[static_cast<size_t>(m_curIndIndex)]->setBackgroundColor(UIColor::darkGray());
    // Wraps from 3 back to 0.
    m_curIndIndex = (m_curIndIndex + 1) % static_cast<int>(m_dots.size());
    m_dots[static_cast<size_t>(m_curIndIndex)]->setBackgroundColor(UIColor::orange());
}
