#pragma once

#include "ui/nav/JN_TypedFunctionEntrance.h"

class JN_CallShopInterface;

// The summon shop's entrance button: the shared function entrance, accepting
// only the summon shop interface as its data source.
class JN_NodeCallShopEntry : public JN_TypedFunctionEntrance<JN_CallShopInterface> {};
