#pragma once
#include "platform/forms/Form.h"

class FormResizer;
class formDiario;
class MaskedField;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Vezevu {

// The diary's entry header dialog: the title and the place of an entry. Its
// caption, set by the diary window, is its mode: a new entry (title and
// place both needed) or the current entry's header (the place may be
// empty). OK starts the new record or the edit of the current one through
// the diary window's bound labels; the diary window's "Salvar" stores it.
class formAgendar : public Form {
    Q_OBJECT
public:
    formAgendar();

    static QString NewCaption() { return QStringLiteral("De onde você digita?"); }
    static QString EditCaption() { return QStringLiteral("Editar Diário"); }
    static QString DefaultTitle() { return QStringLiteral("Idéias, Diário, Notas..."); }
    // "Domingo," to "Sábado,", by the date's weekday.
    static QString weekdayText(const QDate& date);

    QGroupBox* Frame2;
    QLabel* Label4;
    QLineEdit* text1; // place
    QLabel* Label3;
    QLineEdit* Text2; // title
    QGroupBox* Frame1;
    QLabel* Label1;
    MaskedField* mskdata;
    QLabel* Label2;
    MaskedField* mskhorario;
    QPushButton* btok;
    QPushButton* btCancel;
    FormResizer* Resize1;

    // The place box takes the focus first.
    void setPlaceFirst();

    void btok_Click();
    void btcancel_Click();
    bool mskdata_LostFocus();
    bool mskhorario_LostFocus();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void offer(QLineEdit* box, const QString& text);
    // A text edited into a header box, its line breaks made blanks.
    static void keepOnOneLine(QLineEdit* box, const QString& text);
    // Says a title is missing and offers the default one; false when it is.
    bool hasTitle();
    // Adds or edits the diary's record; on failure says why and closes.
    bool startRecord(formDiario& diary, bool isNew);
    void refuse(MaskedField* field, const QString& message);

    bool m_confirmed = false;
};

}
