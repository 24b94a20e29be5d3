#pragma once
#include "DiaryFixture.h"

#include <QMap>

// Three notes, newest first in the list: "Nota 12" (current at start),
// "Nota 11" and the enciphered "Cifrada"; with a partly shown one, "Longa"
// comes first and is current.
class DiaryRoads : public DiaryFixture {
protected:
    void fill(bool withPartlyShownNote);
    // Every stored body by its title.
    QMap<QString, QString> bodies() const;
    // Unloads the diary and its dialogs as code does (no question).
    void closeDiary(formDiario& diary);

public:
    // Clicks the entry's row in the list.
    void select(formDiario& diary, const QString& title);
    // "Editar" and the header's Ok, as they are.
    void editHeader(formDiario& diary);
    // Types at the end of the editor.
    void type(formDiario& diary, const QString& text);
    using DiaryFixture::dialogs;
    using DiaryFixture::newEntry;

    static constexpr const char* Cipher = "Q#w8 z!kP0 ~ab";
};
