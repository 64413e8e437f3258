#pragma once

#include "ui/nav/JN_TypedFunctionEntrance.h"

class JN_ComposeInterface;

// The composition entrance button on the home: the shared function entrance,
// accepting only the compose interface as its data source.
class JN_NodeComposeEntry : public JN_TypedFunctionEntrance<JN_ComposeInterface> {};
