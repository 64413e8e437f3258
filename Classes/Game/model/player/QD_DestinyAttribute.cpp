/*
 * Builds an attribute bonus and returns it autoreleased, so a caller that keeps it must retain it.
 */
#include "model/player/QD_DestinyAttribute.h"

QD_DestinyAttribute* QD_DestinyAttribute::create(int type, float value)
{
    auto* attribute = new QD_DestinyAttribute();
    attribute->setType(type);
    attribute->setValue(value);
    attribute->autorelease();
    return attribute;
}
