// Hostile picture files against the windows that show them: small files that
// declare, hide or animate pictures of gigabytes, each alone in a folder, and
// a folder of ordinary photos beside them. Each case runs in a child process
// of its own, so its peak memory is its own:
//  - the browser: the strip of the folder, a click on each file of the list
//    (an animation plays a while), the effects window's "Negative" on it
//    where its button is on;
//  - the album: an album of the folder's files, a click on each cell.
// Printed side by side with the ordinary photos' run: the peak resident
// memory of each case (aim: under 1 GB) and the longest time the window's
// thread did not answer, measured by a timer in that thread (aim: under
// 0.2 s). A case is ended after CaseSeconds, or once it holds MemoryCapMB,
// and then says so: the run always ends.
#include "browser/PictureFile.h"
#include "browser/frmPortfolio.h"
#include "effects/frmEfeitos.h"
#include "plugins/album/formOpen.h"
#include "plugins/album/frmAlbum.h"
#include "browser/ThumbSheet.h"
#include "platform/db/Database.h"
#include "platform/files/FileListBox.h"
#include "platform/forms/Dialogs.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

constexpr int CaseSeconds = 60;
constexpr long MemoryCapMB = 2000;
constexpr double AimPeakMB = 1024;
constexpr double AimGapMs = 200;

// ---- Writing the files ----------------------------------------------------

void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, int(v & 0xFFFF));
    put16(b, int(v >> 16));
}

void putBE32(QByteArray& b, quint32 v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xFF));
}

bool write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// LZW codes of a GIF frame that is one colour all over: a run of one index
// is the strings of one, two, three... of it, each new string the code just
// added (the table starts again before it is full).
class GifRun {
public:
    static QByteArray frame(qint64 pixels)
    {
        GifRun r;
        r.put(Clear);
        qint64 left = pixels;
        while (left > 0) {
            // The table holds 4096 codes: the run starts again before it is full.
            for (int i = 1; left > 0 && i <= 4094 - Clear; ++i) {
                const qint64 take = std::min<qint64>(i, left);
                r.put(take == 1 ? 1 : Clear + int(take));
                left -= take;
            }
            if (left > 0)
                r.put(Clear);
        }
        r.put(Clear + 1);
        if (r.bits > 0)
            r.bytes.append(char(r.acc & 0xFF));
        QByteArray out;
        out.append(char(2));   // minimum code size
        for (qsizetype at = 0; at < r.bytes.size(); at += 255) {
            const QByteArray part = r.bytes.mid(at, 255);
            out.append(char(part.size()));
            out.append(part);
        }
        out.append(char(0));
        return out;
    }

private:
    static constexpr int Clear = 4;

    // Written at the width the decoder reads it at, which grows as the
    // decoder's table does (it adds nothing for the first code after a clear).
    void put(int code)
    {
        acc |= quint64(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
        if (code == Clear) {
            width = 3;
            free = Clear + 2;
            first = true;
        } else if (first) {
            first = false;
        } else if (++free >= (1 << width) && width < 12) {
            ++width;
        }
    }

    QByteArray bytes;
    quint64 acc = 0;
    int bits = 0;
    int width = 3;
    int free = 6;
    bool first = true;
};

QByteArray gif(int screenW, int screenH, int frames, int frameW, int frameH, int delayCs)
{
    QByteArray b("GIF89a");
    put16(b, screenW);
    put16(b, screenH);
    b.append(char(0x81));   // global colours, four of them
    b.append(char(0));
    b.append(char(0));
    b.append(QByteArray::fromHex("000000ff0000ffffff0000ff"));
    b.append(QByteArray::fromHex("21ff0b4e45545343415045322e300301000000"));   // loop for ever
    const QByteArray data = GifRun::frame(qint64(frameW) * frameH);
    for (int i = 0; i < frames; ++i) {
        b.append(QByteArray::fromHex("21f904"));
        b.append(char(0x04));   // leave in place
        put16(b, delayCs);
        b.append(char(0));
        b.append(char(0));
        b.append(char(0x2C));
        put16(b, (i * 7) % std::max(1, screenW - frameW + 1));
        put16(b, (i * 3) % std::max(1, screenH - frameH + 1));
        put16(b, frameW);
        put16(b, frameH);
        b.append(char(0));
        b.append(data);
    }
    b.append(char(0x3B));
    return b;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray c;
    putBE32(c, quint32(data.size()));
    QByteArray body(type);
    body.append(data);
    c.append(body);
    putBE32(c, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return c;
}

// A PNG of one colour, its rows deflated one by one: a few hundred kilobytes.
QByteArray png(int w, int h)
{
    QByteArray ihdr;
    putBE32(ihdr, quint32(w));
    putBE32(ihdr, quint32(h));
    ihdr.append(QByteArray::fromHex("0802000000"));   // 8 bits, RGB
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray row(1 + 3 * w, char(0x40));
    row[0] = 0;
    QByteArray out;
    QByteArray buf(1 << 16, Qt::Uninitialized);
    for (int y = 0; y <= h; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = y < h ? uInt(row.size()) : 0;
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf.data());
            z.avail_out = uInt(buf.size());
            deflate(&z, flush);
            out.append(buf.constData(), buf.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    QByteArray p = QByteArray::fromHex("89504e470d0a1a0a");
    p.append(pngChunk("IHDR", ihdr));
    p.append(pngChunk("IDAT", out));
    p.append(pngChunk("IEND", {}));
    return p;
}

// An icon whose directory says 16 × 16 and holds a PNG of any size.
QByteArray iconHolding(const QByteArray& picture)
{
    QByteArray b;
    put16(b, 0);
    put16(b, 1);
    put16(b, 1);
    b.append(char(16));
    b.append(char(16));
    b.append(char(0));
    b.append(char(0));
    put16(b, 1);
    put16(b, 32);
    put32(b, quint32(picture.size()));
    put32(b, 22);
    b.append(picture);
    return b;
}

// A run-length bitmap whose data ends at once: the whole picture is its first colour.
QByteArray rleBmp(int w, int h)
{
    QByteArray data("\x00\x01", 2);
    QByteArray b("BM");
    const int header = 14 + 40 + 256 * 4;
    put32(b, quint32(header + data.size()));
    put32(b, 0);
    put32(b, quint32(header));
    put32(b, 40);
    put32(b, quint32(w));
    put32(b, quint32(h));
    put16(b, 1);
    put16(b, 8);
    put32(b, 1);   // RLE8
    put32(b, quint32(data.size()));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 256);
    put32(b, 0);
    for (int i = 0; i < 256; ++i)
        put32(b, quint32(i * 0x010101));
    b.append(data);
    return b;
}

// A small progressive JPEG whose frame header says 65000 × 65000, behind
// 300 comment segments.
QByteArray progressiveJpegBehindComments()
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    QByteArray jpeg;
    {
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        QImageWriter w(&buf, "jpeg");
        w.setProgressiveScanWrite(true);
        w.write(small);
    }
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    if (sof < 0)
        return {};
    // Precision, then height and width.
    for (int at : {5, 7}) {
        jpeg[sof + at] = char(65000 >> 8);
        jpeg[sof + at + 1] = char(65000 & 0xFF);
    }
    QByteArray comments;
    for (int i = 0; i < 300; ++i)
        comments.append(QByteArray::fromHex("fffe0004") + QByteArray("ok"));
    jpeg.insert(2, comments);
    return jpeg;
}

// The side of the largest square within the budget.
const int BudgetSide = int(std::sqrt(double(PictureFile::MaxPixels)));

struct Case {
    QString name;   // the file's name, also the case's
    std::function<QByteArray()> make;
};

QList<Case> hostileCases()
{
    return {
        {QStringLiteral("progressiva-65000-300-comentarios.jpg"), progressiveJpegBehindComments},
        {QStringLiteral("quadros-grandes-11000x11000x20.gif"), [] { return gif(11000, 11000, 20, 11000, 11000, 10); }},
        {QStringLiteral("tela-8000-500-quadros-de-1-pixel.gif"), [] { return gif(8000, 8000, 500, 1, 1, 2); }},
        {QStringLiteral("400x300-3000-quadros.gif"), [] { return gif(400, 300, 3000, 400, 300, 2); }},
        {QStringLiteral("icone-com-png-16000.ico"), [] { return iconHolding(png(16000, 16000)); }},
        {QStringLiteral("png-11000.png"), [] { return png(11000, 11000); }},
        {QStringLiteral("bmp-rle-11000.bmp"), [] { return rleBmp(11000, 11000); }},
        {QStringLiteral("svg-com-nome.png"),
         [] {
             return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"11000\" height=\"11000\">"
                               "<rect width=\"11000\" height=\"11000\" fill=\"teal\"/></svg>");
         }},
        {QStringLiteral("bmp-30000.bmp"), [] { return rleBmp(30000, 30000); }},
        // The budget's own worst cases: a picture one row short of it, read
        // as four bytes a pixel, as one byte (its filter turns it to four)
        // and as premultiplied colours (the filter unpremultiplies a copy).
        {QStringLiteral("png-no-limite.png"), [] { return png(BudgetSide, BudgetSide - 1); }},
        {QStringLiteral("bmp-rle-no-limite.bmp"), [] { return rleBmp(BudgetSide, BudgetSide - 1); }},
        {QStringLiteral("svg-no-limite.png"),
         [] {
             const QByteArray w = QByteArray::number(BudgetSide), h = QByteArray::number(BudgetSide - 1);
             return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\"><rect width=\""
                    + w + "\" height=\"" + h + "\" fill=\"teal\"/></svg>";
         }},
        {QStringLiteral("gif-tela-20000.gif"), [] { return gif(20000, 20000, 1, 1, 1, 10); }},
    };
}

const QString Ordinary = QStringLiteral("fotos-comuns");

// The ordinary photos: camera-sized pictures with a grain that makes their
// files as large as a camera's.
bool writeOrdinary(const QString& folder)
{
    for (int k = 0; k < 3; ++k) {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = qRgb((x * 255 / 4000 + k * 40) & 0xFF, (y * 255 / 3000) & 0xFF, ((x ^ y) * 13 + k) & 0xFF);
        }
        if (!photo.save(folder + QStringLiteral("/foto%1.jpg").arg(k), "JPEG", 90))
            return false;
    }
    return true;
}

// ---- One case, in its own process -----------------------------------------

long peakResidentKb()
{
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb;
}

std::atomic<qint64> g_longestGapNs{0};
std::atomic<qint64> g_overallGapNs{0};
std::atomic<qint64> g_lastTickNs{0};
QElapsedTimer g_clock;
// The longest gap of each step, for a look at where a window waited.
QString g_steps;

void report(const char* how)
{
    const qint64 sinceTick = g_clock.nsecsElapsed() - g_lastTickNs.load();
    const qint64 gap = std::max({g_overallGapNs.load(), g_longestGapNs.load(), sinceTick});
    std::printf("RESULT %ld %.1f %s\n", peakResidentKb(), double(gap) / 1e6, how);
    std::printf("STEPS %s\n", qPrintable(g_steps));
    std::fflush(stdout);
}

// The window is up: what it took to start is no picture's doing.
void windowUp()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    g_lastTickNs = g_clock.nsecsElapsed();
    g_longestGapNs = 0;
}

void step(const char* name)
{
    const qint64 longest = g_longestGapNs.exchange(0);
    g_overallGapNs = std::max(g_overallGapNs.load(), longest);
    g_steps += QStringLiteral("%1=%2 ").arg(QLatin1String(name)).arg(double(longest) / 1e6, 0, 'f', 0);
}

// Waits, answering events, until done or the case's end comes.
void runUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void browserCase(const QString& folder)
{
    auto& w = Forms::get<frmPortfolio>();
    w.show();
    windowUp();
    w.File1->setPath(folder);
    runUntil([&] { return !w.isBuildingThumbnails(); }, CaseSeconds * 1000);
    step("tira");
    for (int i = 0; i < w.File1->count(); ++i) {
        w.File1->setCurrentRow(i);
        w.File1_Click();
        runUntil([&] { return !w.isReadingPicture(); }, CaseSeconds * 1000);
        step("clique");
        // An animation plays a while.
        runUntil([] { return false; }, 1500);
        step("anima");
        // As a user can: the effects button is off for a GIF.
        if (w.ctbEfeito->isEnabled())
            w.ctbefeito_Click();
        step("efeitos");
        if (auto* effects = Forms::loaded<frmEfeitos>()) {
            effects->runFilterItem(QStringLiteral("mnuNegative"));
            runUntil([&] { return !effects->busy(); }, CaseSeconds * 1000);
            step("negativo");
            effects->unload();
            QCoreApplication::processEvents();
        }
    }
}

void albumCase(const QString& folder)
{
    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& f : files)
        db.execute(QStringLiteral("insert into portfolio (titulo, caminho, legenda, nick) values (?, ?, ?, ?)"),
                   {f, folder + QLatin1Char('/') + f, f, QStringLiteral("Medida")});
    auto& chooser = Forms::get<formOpen>();
    chooser.Combo1->setEditText(QStringLiteral("Medida"));
    chooser.cmdOk_Click();
    frmAlbum& album = Forms::get<frmAlbum>();
    windowUp();
    runUntil([&] { return !album.isBuildingThumbnails(); }, CaseSeconds * 1000);
    step("tira");
    for (int i = 0; i < album.picSlide->count(); ++i) {
        album.optThumb_Click(i);
        runUntil([&] { return !album.isReadingPicture(); }, CaseSeconds * 1000);
        step("clique");
        runUntil([] { return false; }, 1500);
        step("anima");
    }
}

int runCase(int argc, char** argv)
{
    QApplication app(argc, argv);
    Bench::ProgramFolder program;
    frmEfeitos::install();
    const QString window = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    g_clock.start();
    // The case ends after its time, or once it holds the cap, whatever the
    // window's thread is doing.
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (Bench::residentBytes() / (1024 * 1024) > MemoryCapMB) {
                report("MEMORIA");
                std::_Exit(0);
            }
            if (g_clock.elapsed() > CaseSeconds * 1000) {
                report("TEMPO");
                std::_Exit(0);
            }
        }
    }).detach();
    QTimer tick;
    g_lastTickNs = g_clock.nsecsElapsed();
    QObject::connect(&tick, &QTimer::timeout, [] {
        const qint64 now = g_clock.nsecsElapsed();
        g_longestGapNs = std::max(g_longestGapNs.load(), now - g_lastTickNs.load());
        g_lastTickNs = now;
    });
    tick.start(5);
    if (window == QLatin1String("navegador"))
        browserCase(folder);
    else
        albumCase(folder);
    report("ok");
    std::_Exit(0);
}

// ---- The run ---------------------------------------------------------------

struct Figures {
    double peakMB = 0;
    double gapMs = 0;
    QString how;
    QString steps;
};

QString g_root;
QMap<QString, Figures> g_figures;   // "window/case"
QString g_self;

Figures runChild(const QString& window, const QString& folder)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(g_self, {QStringLiteral("--caso"), window, folder});
    Figures f;
    if (!p.waitForFinished((CaseSeconds + 60) * 1000)) {
        p.kill();
        p.waitForFinished();
        f.how = QStringLiteral("não terminou");
        return f;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("RESULT ")) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 4) {
                f.peakMB = parts[1].toDouble() / 1024.0;
                f.gapMs = parts[2].toDouble();
                f.how = QString::fromLatin1(parts[3]);
            }
        } else if (line.startsWith("STEPS ")) {
            f.steps = QString::fromLatin1(line.mid(6)).trimmed();
        }
    if (f.how.isEmpty())
        f.how = QStringLiteral("falhou");
    return f;
}

void BM_Case(benchmark::State& state, QString window, QString name)
{
    const QString folder = g_root + QLatin1Char('/') + (name == Ordinary ? Ordinary : QStringLiteral("caso-") + name);
    Figures f;
    for (auto _ : state)
        f = runChild(window, folder);
    g_figures[window + QLatin1Char('/') + name] = f;
    state.counters["pico_MB"] = f.peakMB;
    state.counters["pausa_ms"] = f.gapMs;
    state.SetLabel((f.how == QLatin1String("ok") ? f.steps : f.how + QLatin1Char(' ') + f.steps).toStdString());
}

bool prepare()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    g_root = dir.path();
    QDir root(g_root);
    if (!root.mkpath(Ordinary) || !writeOrdinary(g_root + QLatin1Char('/') + Ordinary))
        return false;
    for (const Case& c : hostileCases()) {
        const QString folder = QStringLiteral("caso-") + c.name;
        if (!root.mkpath(folder) || !write(g_root + QLatin1Char('/') + folder + QLatin1Char('/') + c.name, c.make()))
            return false;
    }
    return true;
}

void printTable()
{
    std::printf("\n%-40s %-10s %10s %10s %8s %10s  %s\n", "caso", "janela", "pico MB", "comuns MB", "razão",
                "pausa ms", "");
    bool allMet = true;
    for (const QString& window : {QStringLiteral("navegador"), QStringLiteral("album")}) {
        const Figures base = g_figures.value(window + QLatin1Char('/') + Ordinary);
        for (auto it = g_figures.cbegin(); it != g_figures.cend(); ++it) {
            if (!it.key().startsWith(window + QLatin1Char('/')))
                continue;
            const Figures& f = it.value();
            const bool met = f.how == QLatin1String("ok") && f.peakMB < AimPeakMB && f.gapMs < AimGapMs;
            allMet = allMet && met;
            std::printf("%-40s %-10s %10.0f %10.0f %8.2f %10.1f  %s%s\n", qPrintable(it.key().section(QLatin1Char('/'), 1)),
                        qPrintable(window), f.peakMB, base.peakMB, base.peakMB > 0 ? f.peakMB / base.peakMB : 0.0, f.gapMs,
                        met ? "ok" : "FORA DA META", f.how == QLatin1String("ok") ? "" : qPrintable(QStringLiteral(" (") + f.how + QLatin1Char(')')));
        }
    }
    std::printf("Metas: pico abaixo de %.0f MB, pausa abaixo de %.0f ms: %s\n", AimPeakMB, AimGapMs,
                allMet ? "todas cumpridas" : "não cumpridas");
}

}

int main(int argc, char** argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--caso")
        return runCase(argc, argv);
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    if (!prepare()) {
        std::fprintf(stderr, "os arquivos de medida não puderam ser escritos\n");
        return 1;
    }
    QStringList names{Ordinary};
    for (const Case& c : hostileCases())
        names << c.name;
    for (const QString& window : {QStringLiteral("navegador"), QStringLiteral("album")})
        for (const QString& name : names)
            benchmark::RegisterBenchmark((window + QLatin1Char('/') + name).toStdString().c_str(), BM_Case, window, name)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
