/*
 * Puts a file dialog's list into Brazilian Portuguese by rewording cells on their way to the view.
 * speakPortuguese() installs the proxy in a dialog; from then on data() looks up each displayed
 * cell's file in the source model and formats its size, kind or date. Other roles and columns pass
 * through as the source gives them.
 */
#include "platform/forms/FileDialogModel.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

#include <cmath>

namespace {

// The columns of the toolkit's file list.
enum Column { Name = 0, Size = 1, Kind = 2, Changed = 3 };

QLocale brazil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

}

QString FileDialogModel::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    // Kilobytes whole and rounded up, as the desktop's explorer shows them;
    // larger sizes with one decimal.
    if (bytes < 1024 * 1024)
        return brazil().toString(qint64(std::ceil(double(bytes) / 1024))) + QStringLiteral(" KB");
    const char* units[] = {" MB", " GB", " TB"};
    double value = double(bytes) / (1024.0 * 1024.0);
    int unit = 0;
    // TB is the last unit, so the loop stops there and larger values just grow. 1572864 bytes
    // start as 1.5 and give "1,5 MB".
    while (value >= 1024 && unit < 2) {
        value /= 1024;
        ++unit;
    }
    return brazil().toString(value, 'f', 1) + QLatin1String(units[unit]);
}

QString FileDialogModel::dateText(const QDateTime& when)
{
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QVariant FileDialogModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    switch (index.column()) {
    case Size:
        return info.isDir() ? QIdentityProxyModel::data(index, role) : QVariant(sizeText(info.size()));
    case Kind:
        // A root is a directory too, so testing isDir() first would label drives "Pasta".
        if (info.isRoot())
            return QStringLiteral("Unidade");
        if (info.isDir())
            return QStringLiteral("Pasta");
        return QIdentityProxyModel::data(index, role);
    case Changed:
        return dateText(info.lastModified());
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

void speakPortuguese(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(brazil());
    // The dialog, as parent, deletes the model with itself.
    dialog.setProxyModel(new FileDialogModel(&dialog));
}
