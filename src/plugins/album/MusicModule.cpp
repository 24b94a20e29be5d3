#include "plugins/album/MusicModule.h"

#include "platform/format/TextRules.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/MediaControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextStream>
#include <QWindow>

#include <cmath>
#include <limits>

MusicModule::MusicModule()
    : send([](const QString& c, QString* r, int l) { return Media::send(c, r, l); })
{
}

int MusicModule::mci(const QString& command, QString* reply, int length)
{
    return send(command, reply, length);
}

void MusicModule::error(const QString& description) const
{
    Dialogs::msgBox(description, Msg::OKOnly, QStringLiteral(" Error"));
}

void MusicModule::Play()
{
    mci(QStringLiteral("close ") + FileName);
    FileName = QLatin1Char('"') + FileName.trimmed() + QLatin1Char('"');
    mci(QStringLiteral("open ") + FileName);
    mci(QStringLiteral("play ") + FileName);
}

void MusicModule::StopPlay()
{
    mci(QStringLiteral("close ") + FileName);
}

void MusicModule::Pause()
{
    mci(QStringLiteral("stop ") + FileName);
}

void MusicModule::ResumePlay()
{
    mci(QStringLiteral("play ") + FileName);
}

bool MusicModule::IsPlaying()
{
    return mci(QStringLiteral("status ") + FileName + QStringLiteral(" mode")) == 0;
}

void MusicModule::ChangePosition(int& TheSecond)
{
    const qint64 ms = qint64(TheSecond) * 1000;
    if (ms > std::numeric_limits<int>::max() || ms < std::numeric_limits<int>::min()) {
        error(QStringLiteral("Estouro de capacidade"));
        return;
    }
    TheSecond = int(ms);
    if (IsPlaying())
        mci(QStringLiteral("play ") + FileName + QStringLiteral(" from ") + QString::number(TheSecond));
    if (!IsPlaying())
        mci(QStringLiteral("seek ") + FileName + QStringLiteral(" to ") + QString::number(TheSecond));
}

int MusicModule::replyNumber(const QString& reply)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch m = number.match(reply);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qint64 n = m.captured(0).trimmed().toLongLong(&ok);
    return ok && n <= std::numeric_limits<int>::max() && n >= std::numeric_limits<int>::min() ? int(n) : 0;
}

int MusicModule::PositioninMS()
{
    mci(QStringLiteral("set ") + FileName + QStringLiteral(" time format milliseconds"));
    mci(QStringLiteral("status ") + FileName + QStringLiteral(" position"), &m_positionReply, 30);
    return replyNumber(m_positionReply);
}

int MusicModule::PositioninSec()
{
    return PositioninMS() / 1000;
}

int MusicModule::DurationInMS()
{
    QString reply;
    mci(QStringLiteral("status ") + FileName + QStringLiteral(" length"), &reply, 128);
    return replyNumber(reply);
}

int MusicModule::DurationInSec()
{
    return DurationInMS() / 1000;
}

int MusicModule::TimeRemaininginMS()
{
    const int duration = DurationInMS();
    return duration - PositioninMS();
}

int MusicModule::TimeRemaininginSec()
{
    const int duration = DurationInSec();
    return duration - PositioninSec();
}

bool MusicModule::EndOfSong()
{
    const int position = PositioninSec();
    const int duration = DurationInSec();
    return position != 0 && duration != 0 && position == duration;
}

QString MusicModule::FormatPosition()
{
    mci(QStringLiteral("set ") + FileName + QStringLiteral(" time format milliseconds"));
    mci(QStringLiteral("status ") + FileName + QStringLiteral(" position"), &m_formatReply, 30);
    const int s = PositioninSec();
    if (s < 60)
        return QStringLiteral("0:") + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    const int m = int(std::floor(s / 60.0));
    const int r = s - 60 * m;
    return QString::number(m) + QLatin1Char(':') + QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
}

QString MusicModule::FormatDuration()
{
    QString reply;
    mci(QStringLiteral("set ") + FileName + QStringLiteral(" time format ms"), &reply, 128);
    mci(QStringLiteral("status ") + FileName + QStringLiteral(" length"), &reply, 128);
    mci(QStringLiteral("set ") + FileName + QStringLiteral(" time format frames"));
    return FormatMs(replyNumber(reply));
}

QString MusicModule::FormatTimeRemaining()
{
    return FormatMs(TimeRemaininginMS());
}

QString MusicModule::FormatMs(qint64 ms)
{
    // Seconds to the nearest whole one, halves to even.
    const qint64 s = qint64(Fmt::roundHalfEven(ms / 1000.0));
    const qint64 h = qint64(std::floor(s / 3600.0));
    const qint64 r = s % 3600;
    const qint64 m = qint64(std::floor(r / 60.0));
    const qint64 c = r % 60;
    QString text;
    if (h >= 1)
        text += QString::number(h) + QLatin1Char(':');
    text += m <= 0 ? QStringLiteral("0") : QString::number(m);
    text += QLatin1Char(':');
    if (c <= 0)
        text += QStringLiteral("00");
    else if (c < 10)
        text += QLatin1Char('0') + QString::number(c);
    else
        text += QString::number(c);
    return text;
}

void MusicModule::OpenPlaylist(const QString& TheList, QListWidget* Listbox)
{
    if (TheList.isEmpty())
        return;
    QFile f(TheList);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error(f.errorString());
        return;
    }
    QTextStream in(&f);
    static const QRegularExpression trailing(QStringLiteral(" +$"));
    while (!in.atEnd()) {
        QString line = in.readLine();
        line.remove(trailing);
        Listbox->addItem(line);
    }
}

void MusicModule::SavePlaylist(const QString& TheList, QListWidget* Listbox)
{
    QFile f(TheList);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error(f.errorString());
        return;
    }
    for (int i = 0; i < Listbox->count() && i <= 32767; ++i)
        f.write((Listbox->item(i)->text() + QStringLiteral("\r\n")).toUtf8());
    if (!f.flush())
        error(f.errorString());
}

QString MusicModule::NameFromPath(const QString& path)
{
    const int at = int(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))));
    return at < 0 ? path : path.mid(at + 1);
}

QString MusicModule::TextBeforeLast(const QString& text, QChar c)
{
    const int at = int(text.lastIndexOf(c));
    return at < 0 ? QString() : text.left(at);
}

void MusicModule::ListNoChar(QListWidget* List1, QListWidget* List2)
{
    for (int i = 0; i < List2->count(); ++i)
        List1->addItem(TextBeforeLast(NameFromPath(List2->item(i)->text()), QLatin1Char('.')));
}

void MusicModule::ListSingleNoChar(QListWidget* List1, QListWidget* List2)
{
    if (List2->count() == 0) {
        error(QStringLiteral("Índice fora do intervalo"));
        return;
    }
    List2->setCurrentRow(List2->count() - 1);
    const QString text = List2->item(List2->count() - 1)->text();
    List1->addItem(TextBeforeLast(NameFromPath(text), QLatin1Char('.')));
    Dialogs::msgBox(text, Msg::OKOnly);
}

void MusicModule::TimeOut(double duration)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < duration * 1000.0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void MusicModule::FormMove(QWidget* Frm)
{
    if (Frm && Frm->window()->windowHandle())
        Frm->window()->windowHandle()->startSystemMove();
}
