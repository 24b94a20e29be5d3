#include "calculator/ZtCalc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>

using CalcText::numberText;
using CalcText::readNumber;

// How the state moves: digits build the typed text and the current operand,
// which is the second one while an operation is pending. An operation key
// first evaluates the operation already pending, then waits for its own
// second operand. Every result carried on is the number the display shows,
// so a chain of keys gives what the same keys with "=" between them give.
// "=" evaluates and drops Pending, so the next digit starts a new first
// operand, but keeps the operation and the second operand: pressing "="
// again applies them once more to the result (2 + 3 = = gives 8), as a
// pocket calculator does.

ZtCalc::ZtCalc(QObject* parent)
    : QObject(parent)
    , m_random([] { return QRandomGenerator::global()->generateDouble(); })
{
}

QString ZtCalc::failureMessage()
{
    return QStringLiteral("Impossível realizar a operação.\r\nEla será cancelada.");
}

void ZtCalc::ShowBox(CalcDisplay* box)
{
    DBox = box;
    Clear();
    giveFocus();
}

Decimal ZtCalc::typedValue() const
{
    return readNumber(m_typed).value;
}

Decimal ZtCalc::shownValue() const
{
    return readNumber(lblDisplay).value;
}

void ZtCalc::giveFocus()
{
    if (DBox)
        DBox->takeFocus();
}

void ZtCalc::RedrawDisplay()
{
    QString caption = m_typed;
    if (!caption.contains(u'.'))
        caption += u'.';
    if (caption.startsWith(u'.'))
        caption.prepend(u'0');
    lblDisplay = caption;
    if (DBox)
        DBox->paintText(lblDisplay);
    emit DisplayChanged();
    giveFocus();
}

void ZtCalc::ShowValue(const Decimal& v)
{
    if (v == 0) {
        m_typed.clear();
    } else {
        m_typed = numberText(v);
        // A whole number keeps the point the user typed, so further digits
        // continue as decimals; an exponent form takes none.
        if (DecimalFlag && !m_typed.contains(u'.') && !m_typed.contains(u'E'))
            m_typed += u'.';
    }
    RedrawDisplay();
}

void ZtCalc::fail()
{
    ErrorFlag = false;
    emit OperationFailed(failureMessage());
    ClearOperation();
    // The number shown after the message is finished: a digit starts a new one.
    m_typed.clear();
}

bool ZtCalc::takeTypedNumber()
{
    const CalcText::Reading r = readNumber(m_typed);
    if (!r.inRange)
        return false;
    currentOperand() = r.value;
    return true;
}

void ZtCalc::OperationType(int k)
{
    if (k <= 0) {
        Pending = false;
        giveFocus();
        return;
    }
    if (!CalcOps::operation(k)) {
        giveFocus();
        return;
    }
    if (Pending) {
        if (Operation != 0) {
            const CalcOps::Outcome r = Compute();
            if (r.failed) {
                // Said now, before a wrong intermediate is shown; the key is cancelled.
                Pending = false;
                fail();
                giveFocus();
                return;
            }
            Operand1 = CalcText::shownNumber(r.value);
            ShowValue(Operand1);
        } else {
            // The operation was cleared (C, CE): the number shown is the
            // first operand, not the result of no operation.
            Operand1 = CalcText::shownNumber(shownValue());
            ShowValue(Operand1);
        }
    }
    Operation = k;
    Pending = true;
    Operand2 = 0;
    m_typed.clear();
    if (CalcOps::operation(k)->oneOperand)
        DoResult();
    giveFocus();
}

void ZtCalc::DoResult()
{
    if (Operation == 0)
        return;
    Pending = false;
    const CalcOps::Outcome r = Compute();
    ErrorFlag = r.failed;
    if (ErrorFlag) {
        fail();
        return;
    }
    // The result keeps the 15 digits it shows: 1 / 3 = then x 3 = gives
    // 0.999999999999999, as 1 / 3 x 3 = does.
    const QString text = numberText(r.value);
    if (text.contains(u'.'))
        DecimalFlag = true;
    Operand1 = readNumber(text).value;
    ShowValue(Operand1);
    m_typed.clear();
    // Operation and Operand2 stay: another "=" repeats them on the result.
}

void ZtCalc::NumberInput(int digit)
{
    if (digit < 0 || digit > 9)
        return;
    // Digits after a number in exponent form start a new number.
    if (m_typed.contains(u'E'))
        m_typed.clear();
    // The display shows a typed number whole only up to so many digits,
    // counting the "0" it writes before a leading point.
    const int shownDigits = CalcText::digitCount(m_typed) + (m_typed.startsWith(u'.') ? 1 : 0);
    if (shownDigits >= CalcText::MaxTypedDigits) {
        emit InputRefused();
        giveFocus();
        return;
    }
    // A lone zero is replaced, so the display never shows leading zeros.
    if (m_typed == u"0" || m_typed == u"-0")
        m_typed.chop(1);
    m_typed += QString::number(digit);
    RedrawDisplay();
    if (!takeTypedNumber())
        fail();
}

void ZtCalc::DoDecimalPoint()
{
    // After a finished number (a result, a cancelled operation, a sign
    // changed on a result, an exponent form) the point starts a new number,
    // as a digit does: the display shows 0. and 0 is what is computed with.
    if (m_typed.isEmpty() || m_typed.contains(u'E')) {
        m_typed.clear();
        currentOperand() = 0;
    }
    if (!m_typed.contains(u'.')) {
        m_typed += u'.';
        RedrawDisplay();
    }
    DecimalFlag = true;
}

void ZtCalc::DoBackSpace()
{
    // Only a number being typed is edited: a result, or a number in exponent
    // form, would change its size ("1E+30" is no "1E+3").
    if (m_typed.isEmpty() || m_typed.contains(u'E')) {
        giveFocus();
        return;
    }
    // The typed text loses its last character and keeps its form, zeros and
    // sign included, so the next digit continues it: 0.05 gives 0.0 and a 3
    // then 0.03; 1. loses only its point.
    const bool pointRemoved = m_typed.endsWith(u'.');
    m_typed.chop(1);
    if (pointRemoved)
        DecimalFlag = false;
    else if (m_typed.endsWith(u'.'))
        DecimalFlag = true;
    // A sign with no digit after it is no number left.
    if (m_typed == u"-")
        m_typed.clear();
    currentOperand() = readNumber(m_typed).value;
    RedrawDisplay();
}

void ZtCalc::Clear()
{
    Operand1 = 0;
    Operand2 = 0;
    Operation = 0;
    ShowValue(0);
    DecimalFlag = false;
}

void ZtCalc::ClearOperation()
{
    Operand2 = 0;
    Operation = 0;
    Operand1 = CalcText::shownNumber(Operand1);
    ShowValue(Operand1);
}

void ZtCalc::KeyboardInput(int keyCode)
{
    if (keyCode == 8)
        DoBackSpace();
    else if (keyCode == 13)
        DoResult();
    else if (keyCode >= 48 && keyCode <= 57)
        NumberInput(keyCode - 48);
    else if (keyCode >= 96 && keyCode <= 105)
        NumberInput(keyCode - 96);
    else if (keyCode == 106)
        OperationType(CalcOps::Multiply);
    else if (keyCode == 107)
        OperationType(CalcOps::Add);
    else if (keyCode == 109)
        OperationType(CalcOps::Subtract);
    else if (keyCode == 110 || keyCode == 190)
        DoDecimalPoint();
    else if (keyCode == 111)
        OperationType(CalcOps::Divide);
    giveFocus();
}

void ZtCalc::ChangeSign()
{
    // On a finished number (a result, an operation key) the negated number is
    // finished too: a digit typed next starts a new one instead of joining it.
    const bool finished = m_typed.isEmpty();
    const Decimal v = -shownValue();
    currentOperand() = v;
    if (!finished) {
        // A number being typed keeps its typed form, so the next digit
        // continues it (0.00001 stays 0.00001, not 1E-05; a typed 0.0
        // becomes -0.0 and a 5 then gives -0.05).
        if (m_typed.startsWith(u'-'))
            m_typed.remove(0, 1);
        else
            m_typed.prepend(m_typed.startsWith(u'.') ? QStringLiteral("-0") : QStringLiteral("-"));
        RedrawDisplay();
        return;
    }
    ShowValue(v);
    if (finished)
        m_typed.clear();
}

double ZtCalc::RandomBetween(int upper, int lower)
{
    return lower + (upper - lower + 1) * m_random();
}

void ZtCalc::TrigOp(int i)
{
    CalcOps::Outcome r;
    if (i == 6) {
        r.value = CalcOps::pi();
    } else if (i == 7) {
        r.value = CalcText::fromDouble(RandomBetween(1000, 1)).value_or(Decimal(1));
    } else if (i >= 0 && i <= 5) {
        r = CalcOps::trig(i, shownValue(), m_angleMode);
    } else {
        return;
    }
    if (r.failed) {
        fail();
        return;
    }
    // Pi goes on with all its digits, so sen of pi / 6 in radians is 0.5.
    currentOperand() = r.value;
    ShowValue(r.value);
}

void ZtCalc::MemFunction(int i)
{
    switch (i) {
    case 0:
        MemoryValue = 0;
        break;
    case 1:
        currentOperand() = CalcText::shownNumber(MemoryValue);
        ShowValue(currentOperand());
        break;
    case 2:
        MemoryValue = shownValue();
        break;
    case 3: {
        const Decimal sum = MemoryValue + shownValue();
        if (!CalcText::inRange(sum)) {
            fail();
            break;
        }
        MemoryValue = sum;
        break;
    }
    default:
        break;
    }
    giveFocus();
}

void ZtCalc::ClipboardAction(int action)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (action == 0) {
        // Written as the books write numbers, so their amount boxes take it.
        clipboard->clear();
        clipboard->setText(CalcText::toCommaText(lblDisplay));
    } else if (action == 1) {
        const std::optional<QString> pasted = CalcText::pastedNumber(clipboard->text());
        if (!pasted) {
            emit InputRefused();
            giveFocus();
            return;
        }
        const CalcText::Reading r = readNumber(*pasted);
        if (!r.inRange) {
            fail();
            return;
        }
        // The pasted digits as if typed, so Backspace and digits go on from
        // them; a number the keypad could not have typed (an exponent, more
        // digits than a typed number holds) shows as a result would.
        const bool typable = !pasted->contains(u'E') && CalcText::digitCount(*pasted) <= CalcText::MaxTypedDigits;
        m_typed = typable ? *pasted : numberText(r.value);
        DecimalFlag = m_typed.contains(u'.');
        RedrawDisplay();
        takeTypedNumber();
    }
}

bool ZtCalc::CanPaste() const
{
    return CalcText::pastedNumber(QGuiApplication::clipboard()->text()).has_value();
}
