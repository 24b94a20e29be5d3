#include "browser/Module1.h"

#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/services/Shell.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace Module1 {

FitSize fitSize(qint64 height, qint64 width, qint64 containerHeight, qint64 containerWidth)
{
    FitSize s{height, width};
    auto step = [&s] {
        s.height = Fmt::roundHalfEven(double(s.height) / 1.2);
        s.width = Fmt::roundHalfEven(double(s.width) / 1.2);
    };
    // Each step strictly shrinks a side above 2; a container below that stops at 2.
    while (containerHeight < s.height && s.height > 2)
        step();
    while (containerWidth < s.width && s.width > 2)
        step();
    return s;
}

QSize fittedSize(const QSize& natural, const QSize& container)
{
    const qint64 px = Fmt::TwipsPerPixel;
    const FitSize s = fitSize(qint64(natural.height()) * px, qint64(natural.width()) * px,
                              qint64(container.height()) * px, qint64(container.width()) * px);
    return QSize(int(Fmt::roundHalfEven(double(s.width) / px)), int(Fmt::roundHalfEven(double(s.height) / px)));
}

void FitImage(ImageBox& img, const QWidget& container, const QWidget& pic)
{
    img.refreshNow();
    const QSize s = fittedSize(img.size(), container.size());
    img.setStretch(true);
    img.resize(s);
    img.refreshNow();
    img.move((pic.width() - img.width()) / 2, (pic.height() - img.height()) / 2);
}

QString GetExtension(QString name, bool withDot)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    QString ext = dot < 0 ? name : name.mid(dot + 1);
    return withDot ? QLatin1Char('.') + ext : ext;
}

QString withExtension(const QString& path, const QString& ending)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder's name is no extension.
    const QString base = dot > slash ? path.left(dot) : path;
    return base + QLatin1Char('.') + ending;
}

void WaitSeconds(float seconds)
{
    if (!(seconds > 0))
        return;
    // A monotonic clock: a wait across midnight ends after the same seconds.
    QDeadlineTimer deadline(qint64(std::ceil(double(seconds) * 1000.0)));
    // The caller goes on after the wait: a close waits for it.
    Forms::CloseHold hold;
    while (!deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(int(std::max<qint64>(1, deadline.remainingTime())), &loop, &QEventLoop::quit);
        // Once the program is ending no loop runs any more: waiting on would
        // only spin until the time is up, and hold the end.
        if (loop.exec() != 0)
            return;
    }
}

QString FormatFileSize(qint64 bytes)
{
    // The sign's place is a blank for positive numbers.
    if (bytes <= 1024)
        return (bytes < 0 ? QString::number(bytes) : QLatin1Char(' ') + QString::number(bytes)) + QStringLiteral(" Bytes");
    double x = double(bytes) / 1024.0;
    QString unit = QStringLiteral(" Kb");
    if (x > 1024.0) {
        x /= 1024.0;
        unit = QStringLiteral(" Mb");
    }
    // Up to fifteen significant digits, never an exponent, "." always.
    QString text = QString::number(x, 'f', std::max(0, 14 - int(std::floor(std::log10(x)))));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    text.prepend(QLatin1Char(' '));
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        text = text.left(dot + 3);
    return text + unit;
}

namespace {

struct FileError {
    int number;
    const char* description;
};

// The error numbers the browser and the album show for a failed file step, with their Portuguese words.
FileError describe(int err)
{
    switch (err) {
    case EACCES:
    case EPERM: return {70, "Permissão negada"};
    case ELOOP: return {75, "Erro de acesso ao caminho/arquivo (ligações em ciclo)"};
    case ENAMETOOLONG: return {52, "Nome ou número de arquivo inválido"};
    case EIO: return {57, "Erro de entrada e saída do dispositivo"};
    default: return {75, "Erro de acesso ao caminho/arquivo"};
    }
}

}

bool FileExists(const QString& path, QWidget* owner)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return true;
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR || err == ENODEV || err == ENXIO || err == ENOMEDIUM)
        return false;
    // The program goes on: the caller gets false, as for a missing file.
    const FileError e = describe(err);
    Dialogs::msgBox(owner, QStringLiteral("Error Number: %1\n\r %2").arg(e.number).arg(QString::fromUtf8(e.description)),
                    Msg::OKOnly, QStringLiteral("Error"));
    return false;
}

bool askFinalDelete(QWidget* owner, const QString& title)
{
    return Dialogs::msgBox(owner, QStringLiteral("Não foi possível enviar à Lixeira. Excluir definitivamente?"),
                           Msg::OKCancel | Msg::Question | Msg::DefaultButton2, title)
           == Msg::OK;
}

void OpenDocument(const QString& path, QWidget* owner)
{
    Q_UNUSED(owner)
    if (path.isEmpty())
        return;
    Shell::openLocalFile(path);
}

void UnloadAllForms()
{
    auto& registry = FormRegistry::instance();
    int i = int(registry.forms().size());
    while (i >= 1) {
        // An unload that takes other forms with it must not leave i past the end.
        i = std::min(i, int(registry.forms().size()));
        if (i < 1)
            break;
        registry.forms().at(i - 1)->unload();
        if (int(registry.forms().size()) == i)
            break;
        --i;
    }
}

void CommitPicture(PictureBox& pic)
{
    // Kept in memory: no file is left behind.
    pic.setPicture(pic.image());
    pic.cls();
}

}
