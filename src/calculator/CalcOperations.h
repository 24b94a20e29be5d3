#pragma once
#include "calculator/Decimal.h"

// The arithmetic behind the keypad, free of any window: the fourteen
// operation codes and the scientific keys. Every failure is reported, so the
// window can say the operation has no answer instead of showing a number.
namespace CalcOps {

struct Outcome {
    Decimal value = 0;
    bool failed = false;
};

// Operation codes, as the keypad's buttons carry them.
enum Code {
    Divide = 1, Multiply = 2, Subtract = 3, Add = 4, SquareRoot = 5, Percent = 6, Reciprocal = 7,
    Power = 8, Square = 9, Cube = 10, Mod = 11, Int = 12, NthRoot = 13, CubeRoot = 14,
};

// One row of the operation table.
struct Operation {
    int code;
    bool oneOperand;  // evaluated at once on the first operand
    Outcome (*evaluate)(const Decimal& first, const Decimal& second);
};

// The row of a code 1 to 14; nullptr for any other.
const Operation* operation(int code);
// The result of a code on two operands; an unknown code gives 0.
Outcome compute(int code, const Decimal& first, const Decimal& second);

// Scientific keys 0 to 5: sen, cos, tan, sen-1, cos-1, tan-1 of a value, the
// angle in degrees or radians.
Outcome trig(int key, const Decimal& value, bool radians);

// Pi to the decimal type's precision.
Decimal pi();

// The whole number nearest to a value, halves to the even neighbour.
Decimal roundHalfEven(const Decimal& value);

}
