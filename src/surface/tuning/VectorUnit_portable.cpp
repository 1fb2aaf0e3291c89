#include "VectorUnit.h"

namespace tuning {

void settleVectorUnit()
{
}

void xorSpan(std::uint32_t *pixels, int count, std::uint32_t pixel)
{
    for (int x = 0; x < count; ++x)
        pixels[x] ^= pixel;
}

} // namespace tuning
