#pragma once
#include <QDate>
#include <QString>
#include <optional>

// A date typed into the month calendar, key by key. Day and month each end
// at a separator or after their second digit, so "1/5/2026", "01/05/2026"
// and "01052026" are the same day; the year takes up to four digits.
class TypedDate {
public:
    // A digit or a separator ("/", "-", "."); false when the key has no
    // place here (a fifth year digit, a letter).
    bool type(QChar c);
    // Takes back the last character shown; false when nothing is left.
    bool backspace();
    bool isEmpty() const { return text().isEmpty(); }
    // As the user reads it back: "12/05/20".
    QString text() const;
    // The day typed, read by the suite's dd/mm/yyyy rules; nullopt while the
    // date is partial or is not a real day.
    std::optional<QDate> date() const;

private:
    enum Section { Day, Month, Year };
    static int widthOf(int section) { return section == Year ? 4 : 2; }

    QString m_parts[3];
    int m_section = Day;
};
