#include "Calculadora/ZtCalc.h"

#include "Calculadora/CalcOperations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>

using CalcText::numberText;
using CalcText::readNumber;

// How the state moves: digits build the typed text and the current operand,
// which is the second one while an operation is pending. An operation key
// first evaluates the operation already pending (at full precision), then
// waits for its own second operand. "=" evaluates and drops Pending, so the
// next digit starts a new first operand, but keeps the operation and the
// second operand: pressing "=" again applies them once more to the result
// (2 + 3 = = gives 8), as a pocket calculator does.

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
    m_box = box;
    Clear();
    giveFocus();
}

Decimal ZtCalc::typedValue() const
{
    return readNumber(m_typed).value;
}

Decimal ZtCalc::shownValue() const
{
    return readNumber(m_display).value;
}

void ZtCalc::giveFocus()
{
    if (m_box)
        m_box->takeFocus();
}

void ZtCalc::RedrawDisplay()
{
    QString caption = m_typed;
    if (!caption.contains(u'.'))
        caption += u'.';
    if (caption.startsWith(u'.'))
        caption.prepend(u'0');
    m_display = caption;
    if (m_box)
        m_box->paintText(m_display);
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
        if (m_decimalFlag && !m_typed.contains(u'.') && !m_typed.contains(u'E'))
            m_typed += u'.';
    }
    RedrawDisplay();
}

void ZtCalc::fail()
{
    m_errorFlag = false;
    emit OperationFailed(failureMessage());
    ClearOperation();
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
        m_pending = false;
        giveFocus();
        return;
    }
    if (!CalcOps::operation(k)) {
        giveFocus();
        return;
    }
    if (m_pending) {
        if (m_operation != 0) {
            const CalcOps::Outcome r = CalcOps::compute(m_operation, m_operand1, m_operand2);
            if (r.failed) {
                // Said now, before a wrong intermediate is shown; the key is cancelled.
                m_pending = false;
                fail();
                giveFocus();
                return;
            }
            m_operand1 = r.value;
            ShowValue(m_operand1);
        } else {
            // The operation was cleared (C, CE): the number shown is the
            // first operand, not the result of no operation.
            m_operand1 = shownValue();
            ShowValue(m_operand1);
        }
    }
    m_operation = k;
    m_pending = true;
    m_operand2 = 0;
    m_typed.clear();
    if (CalcOps::operation(k)->oneOperand)
        DoResult();
    giveFocus();
}

void ZtCalc::DoResult()
{
    if (m_operation == 0)
        return;
    m_pending = false;
    const CalcOps::Outcome r = CalcOps::compute(m_operation, m_operand1, m_operand2);
    m_errorFlag = r.failed;
    if (m_errorFlag) {
        fail();
        return;
    }
    // The result keeps the 15 digits it shows: 1 / 3 = then x 3 = gives
    // 0.999999999999999, while 1 / 3 x 3 = gives 1.
    const QString text = numberText(r.value);
    if (text.contains(u'.'))
        m_decimalFlag = true;
    m_operand1 = readNumber(text).value;
    ShowValue(m_operand1);
    m_typed.clear();
}

void ZtCalc::NumberInput(int digit)
{
    if (digit < 0 || digit > 9)
        return;
    // Digits after a number in exponent form start a new number.
    if (m_typed.contains(u'E'))
        m_typed.clear();
    m_typed += QString::number(digit);
    RedrawDisplay();
    if (!takeTypedNumber())
        fail();
}

void ZtCalc::DoDecimalPoint()
{
    if (m_typed.contains(u'E'))
        m_typed.clear();
    if (!m_typed.contains(u'.')) {
        m_typed += u'.';
        RedrawDisplay();
    }
    m_decimalFlag = true;
}

void ZtCalc::DoBackSpace()
{
    QString text = m_display;
    if (text.endsWith(u'.')) {
        text.chop(2);
        m_decimalFlag = false;
    } else {
        text.chop(1);
        if (text.endsWith(u'.'))
            m_decimalFlag = true;
    }
    const Decimal v = readNumber(text).value;
    currentOperand() = v;
    ShowValue(v);
}

void ZtCalc::Clear()
{
    m_operand1 = 0;
    m_operand2 = 0;
    m_operation = 0;
    ShowValue(0);
    m_decimalFlag = false;
}

void ZtCalc::ClearOperation()
{
    m_operand2 = 0;
    m_operation = 0;
    ShowValue(m_operand1);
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
    const Decimal v = -shownValue();
    currentOperand() = v;
    ShowValue(v);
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
    currentOperand() = r.value;
    ShowValue(r.value);
}

void ZtCalc::MemFunction(int i)
{
    switch (i) {
    case 0:
        m_memoryValue = 0;
        break;
    case 1:
        currentOperand() = m_memoryValue;
        ShowValue(m_memoryValue);
        break;
    case 2:
        m_memoryValue = shownValue();
        break;
    case 3: {
        const Decimal sum = m_memoryValue + shownValue();
        if (!CalcText::isFinite(sum)) {
            fail();
            break;
        }
        m_memoryValue = sum;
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
        clipboard->clear();
        clipboard->setText(m_display);
    } else if (action == 1) {
        // A text that is not a number pastes nothing.
        if (!CanPaste())
            return;
        const CalcText::Reading r = readNumber(clipboard->text());
        if (!r.inRange) {
            fail();
            return;
        }
        m_typed = numberText(r.value);
        m_decimalFlag = m_typed.contains(u'.');
        RedrawDisplay();
        takeTypedNumber();
    }
}

bool ZtCalc::CanPaste() const
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return false;
    const CalcText::Reading r = readNumber(text);
    if (!r.found)
        return false;
    if (!r.inRange || r.value != 0)
        return true;
    for (QChar c : text)
        if (!c.isDigit() && c != u'.')
            return false;
    return true;
}
