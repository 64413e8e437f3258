#pragma once

// Scalar type and small helpers shared by the matrix and vector functions.

namespace engine {

using kmScalar = float;

/// Square of s.
inline constexpr kmScalar kmSQR(kmScalar s) { return s * s; }

/// Degrees to radians with the engine's five-digit factor, in single
/// precision: 180 degrees gives 3.14154, not pi. Projection and look-at
/// results depend on this exact factor.
inline constexpr kmScalar kmDegreesToRadians(kmScalar degrees) { return degrees * 0.017453f; }

}  // namespace engine
