#pragma once
// Percentile P (0 to 1) of the values V, nearest rank; 0 for none.

#include <algorithm>
#include <vector>

inline double Perzentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}
