// Finite checks for numbers and glm vectors and quaternions (one copy for every service).
#pragma once

#include <cmath>

namespace base {

inline bool IsFinite(float inV) { return std::isfinite(inV); }
inline bool IsFinite(double inV) { return std::isfinite(inV); }

// Any glm vector or quaternion: every component finite.
template <class TVec>
requires requires(const TVec& v)
{
    v.length();
    v[0];
}
bool IsFinite(const TVec& inV)
{
    for (int i = 0; i < int(TVec::length()); ++i)
        if (!std::isfinite(inV[i]))
            return false;
    return true;
}

} // namespace base
