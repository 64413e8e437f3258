/*
 * Makes a pointer layer for an anchor, or returns null when the layer's init fails.
 */
#include "campaign/QD_LayerTutorial.h"

QD_LayerTutorial* QD_LayerTutorial::create(engine::CCNode* anchor)
{
    auto* layer = new QD_LayerTutorial();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->m_pAnchor = anchor;
    layer->autorelease();
    return layer;
}
