#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
namespace extension {
class CCScrollView;
}
}  // namespace engine
class QD_ActivityLayerList;

// The scrolling part of the gift-money page: the activity list in a vertical
// scroll view (tag 10) that neither swallows touches nor takes them itself;
// the events screen hands it the vertical drags.
class QD_GiftMoneyActivityLayer : public engine::CCLayer {
public:
    static constexpr int kScrollTag = 10;

    static QD_GiftMoneyActivityLayer* create(const engine::CCSize& size);
    ~QD_GiftMoneyActivityLayer() override;
    bool initWithSize(const engine::CCSize& size);
    /// The list redraws its rows from the store.
    void reset();
    engine::extension::CCScrollView* getScrollor() const;
    QD_ActivityLayerList* getList() const { return m_pList; }

private:
    QD_ActivityLayerList* m_pList = nullptr;  // retained
};
