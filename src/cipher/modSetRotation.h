#pragma once

namespace modSetRotation {

// 1 when exactly one of a and b is odd, else 0: the direction a key
// character's wheel turns depends on the key's length and on its code.
int RotationFlag(int a, int b);

} // namespace modSetRotation
