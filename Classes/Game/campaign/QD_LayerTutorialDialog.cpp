/*
 * Makes the speech box and returns it autoreleased, or null when init fails.
 */
#include "campaign/QD_LayerTutorialDialog.h"

QD_LayerTutorialDialog* QD_LayerTutorialDialog::create()
{
    auto* layer = new QD_LayerTutorialDialog();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
