#pragma once

#include "ui/nav/JN_TypedFunctionEntrance.h"

class JN_NormalShopInterface;

// The shop's entrance button: the shared function entrance, accepting only
// the shop interface as its data source.
class JN_NodeNormalShopEntry : public JN_TypedFunctionEntrance<JN_NormalShopInterface> {};
