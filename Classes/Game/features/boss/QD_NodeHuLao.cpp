/*
 * Creates QD_NodeHuLao windows through the shared createWithInit() template.
 */
#include "boss/QD_NodeHuLao.h"

#include "base/LayoutReading.h"

QD_NodeHuLao* QD_NodeHuLao::create() { return createWithInit<QD_NodeHuLao>(); }
