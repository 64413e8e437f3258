/*
 * Creates the tower raid's window through the shared createWithInit helper.
 */
#include "features/raid/QD_NodeHuLao.h"

#include "model/base/LayoutReading.h"

QD_NodeHuLao* QD_NodeHuLao::create() { return createWithInit<QD_NodeHuLao>(); }
