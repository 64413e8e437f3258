#pragma once

// All of the engine's matrix and vector math and the matrix stacks.

#include "kazmath/GL/mat4stack.h"
#include "kazmath/GL/matrix.h"
#include "kazmath/mat4.h"
#include "kazmath/utility.h"
#include "kazmath/vec3.h"
#include "kazmath/vec4.h"
