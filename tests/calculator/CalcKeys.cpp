/*
 * Translates key names into direct calls on the calculator, without any window. Each word is tried
 * as a run of digits, then the point, then against three tables that give the number a calculator
 * method expects, then as a single key, and last as a prefixed "key:" or "paste:" word.
 */
#include "CalcKeys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMap>
#include <gtest/gtest.h>

void pressKeys(ZtCalc& calc, const QString& keys)
{
    static const QMap<QString, int> operations = {
        {"/", 1}, {"x", 2}, {"-", 3}, {"+", 4}, {"sqrt", 5}, {"%", 6}, {"1/x", 7},
        {"pow", 8}, {"x2", 9}, {"x3", 10}, {"mod", 11}, {"int", 12}, {"root", 13}, {"cbrt", 14}};
    static const QMap<QString, int> scientific = {
        {"sen", 0}, {"cos", 1}, {"tan", 2}, {"sen-1", 3}, {"cos-1", 4}, {"tan-1", 5}, {"pi", 6}, {"ran", 7}};
    static const QMap<QString, int> memory = {{"MC", 0}, {"MR", 1}, {"MS", 2}, {"M+", 3}};

    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
        // An empty word would count as a number, but SkipEmptyParts keeps those out. "12" becomes
        // two calls, 1 and then 2.
        bool isNumber = true;
        for (QChar c : key)
            isNumber = isNumber && c.isDigit();
        if (isNumber) {
            for (QChar c : key)
                calc.NumberInput(c.digitValue());
        } else if (key == QStringLiteral(".")) {
            calc.DoDecimalPoint();
        } else if (operations.contains(key)) {
            calc.OperationType(operations.value(key));
        } else if (scientific.contains(key)) {
            calc.TrigOp(scientific.value(key));
        } else if (memory.contains(key)) {
            calc.MemFunction(memory.value(key));
        } else if (key == QStringLiteral("=")) {
            calc.DoResult();
        } else if (key == QStringLiteral("C")) {
            calc.Clear();
        } else if (key == QStringLiteral("CE")) {
            calc.ClearOperation();
        } else if (key == QStringLiteral("+/-")) {
            calc.ChangeSign();
        } else if (key == QStringLiteral("bs")) {
            calc.DoBackSpace();
        } else if (key == QStringLiteral("rad") || key == QStringLiteral("deg")) {
            calc.setAngleMode(key == QStringLiteral("rad"));
        } else if (key.startsWith(QStringLiteral("key:"))) {
            calc.KeyboardInput(key.mid(4).toInt());
        } else if (key.startsWith(QStringLiteral("paste:"))) {
            // Words are split at blanks, so a blank in the pasted text has to travel as "~". The
            // text replaces whatever the clipboard held.
            QGuiApplication::clipboard()->setText(key.mid(6).replace(u'~', u' '));
            calc.ClipboardAction(1);
        } else {
            // This does not stop the loop: the remaining keys are still pressed after the failure
            // is recorded.
            ADD_FAILURE() << "unknown key " << key.toStdString();
        }
    }
}
