#pragma once
#include "calculator/CalcDisplay.h"
#include "calculator/CalcOperations.h"
#include "calculator/Decimal.h"

#include <QObject>
#include <QString>
#include <functional>

// The calculator's whole logic, without a window: two operands, the pending
// operation, the memory and the text being typed. The window lends it a
// display (ShowBox) and forwards each button to one member; the calculator
// redraws the display and raises DisplayChanged, and reports an operation
// with no answer through OperationFailed, which the window shows.
class ZtCalc : public QObject {
    Q_OBJECT
public:
    explicit ZtCalc(QObject* parent = nullptr);

    // The message of an operation that has no answer.
    static QString failureMessage();

    void ShowBox(CalcDisplay* box);

    // Scientific keys in radians (true) or degrees (false).
    bool AngleMode() const { return m_angleMode; }
    void setAngleMode(bool radians) { m_angleMode = radians; }

    void OperationType(int k);
    void DoBackSpace();
    void NumberInput(int digit);
    void DoDecimalPoint();
    void DoResult();
    void Clear();
    void ClearOperation();
    // The keyboard's virtual-key numbers: 8, 13, 48-57, 96-105, 106, 107, 109, 110, 111, 190.
    // The window gives the main keyboard's operators their number-pad twins' codes.
    void KeyboardInput(int keyCode);
    void ChangeSign();
    void TrigOp(int i);
    void MemFunction(int i);
    bool IsMemAvailable() const { return MemoryValue != 0; }
    // 0 copies the display text (with a decimal comma); 1 pastes the
    // clipboard's text when it is one number, as if its digits were typed.
    void ClipboardAction(int action);
    bool CanPaste() const;

    // The text being typed (empty right after an operation) and what the display shows.
    QString typedText() const { return m_typed; }
    QString displayText() const { return lblDisplay; }
    // The typed text's number, 0 when it is empty.
    Decimal typedValue() const;

    Decimal operand1() const { return Operand1; }
    Decimal operand2() const { return Operand2; }
    Decimal memoryValue() const { return MemoryValue; }
    int operation() const { return Operation; }
    bool pending() const { return Pending; }
    bool decimalFlag() const { return DecimalFlag; }

    // Tests pin the random key; by default a uniform number in [0, 1).
    void setRandomSource(std::function<double()> source) { m_random = std::move(source); }

signals:
    void DisplayChanged();
    void OperationFailed(const QString& message);
    // A digit past the most a typed number holds, or a paste that is not
    // one number: nothing changed.
    void InputRefused();

private:
    Decimal& currentOperand() { return Pending ? Operand2 : Operand1; }
    // The pending operation on the two operands, by the operation table.
    CalcOps::Outcome Compute() const { return CalcOps::compute(Operation, Operand1, Operand2); }
    // The number the display shows; keys that act on "this number" read it,
    // so they work right after "=" or an operation key too.
    Decimal shownValue() const;
    void ShowValue(const Decimal& v);
    void RedrawDisplay();
    void giveFocus();
    // Reports an operation with no answer and cancels it.
    void fail();
    // Makes a freshly read typed number the current operand; false when it is
    // beyond what the calculator holds.
    bool takeTypedNumber();
    double RandomBetween(int upper, int lower);

    Decimal Operand1 = 0;
    Decimal Operand2 = 0;
    Decimal MemoryValue = 0;
    int Operation = 0;
    bool Pending = false;
    bool DecimalFlag = false;
    bool ErrorFlag = false;
    bool m_angleMode = false;
    CalcDisplay* DBox = nullptr;
    // The text being typed (the display box's Tag) and the display text it
    // gives, always with a point.
    QString m_typed;
    QString lblDisplay = QStringLiteral("0.");
    std::function<double()> m_random;
};
