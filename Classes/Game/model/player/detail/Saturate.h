#pragma once

// Converting a computed float to an integer field: values beyond the field's
// range stop at its ends and NaN gives 0, where a plain cast would be
// undefined (a rank of 60000 doubles an attack 6000 times).

#include <cmath>
#include <limits>

namespace playermath {

template <typename Int>
Int saturate(double value)
{
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    // One past the largest value is exact in double for every field width used.
    constexpr double high = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (value <= low) return std::numeric_limits<Int>::min();
    if (value >= high) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace playermath
