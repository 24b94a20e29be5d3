#pragma once
#include <QIdentityProxyModel>

class QFileDialog;

// The toolkit's file dialog lists sizes, kinds and dates in the system's
// language ("Folder", "18 Dec", "KiB" on an English system). The suite
// speaks Brazilian Portuguese whatever the system says, so the dialog's
// list goes through this model: sizes in bytes, KB, MB and GB with a decimal
// comma, folders as "Pasta", dates as dd/mm/aaaa hh:mm.
class FileDialogModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The texts themselves, for tests and other lists.
    static QString sizeText(qint64 bytes);
    static QString dateText(const QDateTime& when);
};

// Makes the dialog the toolkit's own (so the model applies) and gives it the model.
void speakPortuguese(QFileDialog& dialog);
