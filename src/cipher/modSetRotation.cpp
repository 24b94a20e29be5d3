/*
 * Compares the parity of two numbers: 5 and 66 give 1.
 */
#include "cipher/modSetRotation.h"

namespace modSetRotation {

int RotationFlag(int a, int b)
{
    const int odd = (a % 2 != 0 ? 1 : 0) + (b % 2 != 0 ? 1 : 0);
    return odd == 1 ? 1 : 0;
}

} // namespace modSetRotation
