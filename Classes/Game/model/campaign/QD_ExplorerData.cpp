/*
 * New exploration records start with position -1, meaning no map place.
 */
#include "model/campaign/QD_ExplorerData.h"

QD_ExplorerData::QD_ExplorerData() { setPos(-1); }
