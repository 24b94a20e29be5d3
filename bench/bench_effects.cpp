// The effects window's work on a 12 MP photo (a wallpaper scaled to
// 4000 x 3000): every numbered filter, both flips, rotation by 90 and 30
// degrees, mosaic, dotted and colourless, each beside
//  - the bare pass (filter number 0: the pixels copied in and out), aim: within 3x;
//  - ImageMagick's convert doing the closest operation on one thread, reading
//    its own .mpc cache and writing null:, less the same command without the
//    operation, aim: at least 2x slower than ours.
#include "effects/ModDistort.h"
#include "effects/Rotation.h"
#include "effects/mFilterG.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The source picture, 4000 x 3000 pixels at 4 bytes each, 48 million bytes. BM_Ours works on
// copies and leaves it unchanged.
QImage g_photo;
// Path of the same photo in ImageMagick's own cache format, which convert reads without decoding a
// PNG.
QString g_mpc;

// One operation in both forms. The name becomes part of two benchmark names and is used again to
// look up their times, so it has to be unique. ours may change the image in place or assign a new
// one, even of another size. magick leaves out the input and output, which BM_Magick adds.
struct Item {
    QString name;
    std::function<void(QImage&)> ours;
    QStringList magick; // the operation's arguments
};

// Wraps a numbered filter as a function of the image alone. Both numbers are captured by value,
// since the function is called long after this one has returned. ApplyFilter wants a progress
// counter; here it is a local that nobody reads.
std::function<void(QImage&)> filter(int number, int param)
{
    return [number, param](QImage& img) {
        int progress = 0;
        mFilterG::ApplyFilter(number, img, param, progress);
    };
}

// The nine weights of a 3 x 3 kernel, row by row: "0,1,0,1,1,1,0,1,0" takes a pixel and its four
// direct neighbours.
QStringList kernel(const char* weights) { return {QStringLiteral("-convolve"), QLatin1String(weights)}; }

std::vector<Item> items()
{
    using L = QStringList;
    // The order here is also the order of the runs and of the printed table. Counterparts are the
    // nearest that convert offers, not exact equals: filters 19 and 21 to 23 all stand beside the
    // same Floyd-Steinberg command. Where convert needs two steps, as for Mosaic, it shrinks to
    // 1000 x 750 and enlarges again.
    return {
        {"01 Sharpen", filter(1, 2), kernel("-2,-2,-2,-2,26,-2,-2,-2,-2")},
        {"02 Negative", filter(2, 0), L {"-negate"}},
        {"03 Blur", filter(3, 0), kernel("1,1,1,1,0,1,1,1,1")},
        {"04 Diffuse", filter(4, 6), L {"-spread", "3"}},
        {"05 Smooth", filter(5, 0), kernel("0,1,0,1,1,1,0,1,0")},
        {"06 EdgeEnhance", filter(6, 0), kernel("-1,-1,-1,-1,9,-1,-1,-1,-1")},
        {"07 Contour", filter(7, 16777215), kernel("-1,-1,-1,-1,8,-1,-1,-1,-1")},
        {"08 Emboss", filter(8, 7895040), kernel("0,0,0,0,1,0,0,0,-1")},
        {"09 EmbossPlus", filter(9, 7895040), kernel("1,0,-1,1,0,-1,1,0,-1")},
        {"10 Engrave", filter(10, 7895040), kernel("0,0,0,0,-1,0,0,0,1")},
        {"11 EngravePlus", filter(11, 7895040), kernel("-1,0,1,-1,0,1,-1,0,1")},
        {"12 Grayscale", filter(12, 0), L {"-colorspace", "Gray"}},
        {"13 Relief", filter(13, 0), kernel("2,1,0,1,1,-1,0,-1,-2")},
        {"14 Brightness", filter(14, 10), L {"-modulate", "110"}},
        {"15 Pixelize", filter(15, 3), L {"-scale", "33.3333%", "-scale", "300%"}},
        {"16 SwapRGB", filter(16, 4), L {"-separate", "-swap", "0,2", "-combine"}},
        {"17 Contrast", filter(17, 10), L {"-brightness-contrast", "0x10"}},
        {"18 BWThreshold", filter(18, 11842740), L {"-threshold", "70%"}},
        {"19 BWDiffuse", filter(19, 0), L {"-dither", "FloydSteinberg", "-monochrome"}},
        {"20 BWDither", filter(20, 0), L {"-ordered-dither", "o4x4"}},
        {"21 FloydSteinberg", filter(21, 15), L {"-dither", "FloydSteinberg", "-monochrome"}},
        {"22 Burkes", filter(22, 15), L {"-dither", "FloydSteinberg", "-monochrome"}},
        {"23 Stucki", filter(23, 15), L {"-dither", "FloydSteinberg", "-monochrome"}},
        {"24 Aqua", filter(24, 0), L {"-kuwahara", "2"}},
        {"25 Dilate", filter(25, 0), L {"-morphology", "Dilate", "Square:1"}},
        {"26 Erode", filter(26, 0), L {"-morphology", "Erode", "Square:1"}},
        {"27 ContourInverse", filter(27, 0), L {"-morphology", "EdgeIn", "Square:1"}},
        {"28 ContrastStretch", filter(28, 0), L {"-auto-level"}},
        {"29 AddNoise", filter(29, 50), L {"+noise", "Uniform"}},
        {"30 Saturation", filter(30, 15), L {"-modulate", "100,115"}},
        {"31 Gamma", filter(31, 150), L {"-gamma", "1.5"}},
        {"FlipHorizontal", [](QImage& img) { img = mFilterG::FlipPicture(img, false); }, L {"-flop"}},
        {"FlipVertical", [](QImage& img) { img = mFilterG::FlipPicture(img, true); }, L {"-flip"}},
        {"Rotate90", [](QImage& img) {
             // What the dialog runs for "90" clockwise: whole rows into columns.
             img = Rotation::turnedQuarters(img, Rotation::quarterTurns(QStringLiteral("90"), true));
         }, L {"-rotate", "90"}},
        {"Rotate30", [](QImage& img) {
             // The canvas and the angle are both derived from the text "30", so the two strings
             // have to be changed together. RotateByAngle gets source and target as separate
             // images, and the result replaces img only at the end.
             QImage canvas = Rotation::canvasFor(QStringLiteral("30"), img, Qt::lightGray);
             Rotation::RotateByAngle(img, canvas, Rotation::radiansFor(QStringLiteral("30"), true));
             img = canvas;
         }, L {"-rotate", "30"}},
        {"Mosaic", [](QImage& img) { img = ModDistort::Mosaic(img, 4, 4, 0, 0); }, L {"-scale", "25%", "-scale", "400%"}},
        {"Dotted", [](QImage& img) { img = ModDistort::Dotted(img, 12, 12); }, L {"-spread", "6"}},
        {"Colourless", [](QImage& img) {
             // Shares its pixels with img until one of the two is written to; Qt then makes the
             // real copy, and that copy counts as part of the timed work.
             QImage out = img;
             ModDistort::Colourless(img, out, 1, true);
             img = out;
         }, L {"-separate", "-delete", "0", "-clone", "0", "-swap", "1,2", "-combine"}},
    };
}

// Searches the three folders and their subfolders for the largest picture by file size, which
// needs no decoding. Of equal sizes the first one found stays. A folder that does not exist adds
// nothing, and with no picture at all the result is an empty path, which main notices as a null
// image.
QString sourcePicture()
{
    QString best;
    qint64 bestSize = 0;
    for (const char* root : {"/usr/share/backgrounds", "/usr/share/ukui-background", "/usr/share/wallpapers"}) {
        QDirIterator it(QString::fromLatin1(root), {QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.jpeg")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            if (f.size() > bestSize) {
                bestSize = f.size();
                best = f.filePath();
            }
        }
    }
    return best;
}

// Prefers the system's copy; otherwise the bare name leaves the search to PATH.
QString convertProgram()
{
    return QFile::exists(QStringLiteral("/usr/bin/convert")) ? QStringLiteral("/usr/bin/convert") : QStringLiteral("convert");
}

// True only when convert started, ended by itself within ten minutes and returned 0. A crash, a
// timeout and an error code all give false.
bool runConvert(const QStringList& args)
{
    QProcess p;
    // Starts from the current environment, because setProcessEnvironment replaces the whole of it
    // and PATH would be lost.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Holds ImageMagick to one thread, so the comparison does not depend on the number of cores.
    env.insert(QStringLiteral("MAGICK_THREAD_LIMIT"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(convertProgram(), args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Runs one operation on a fresh copy each time. Without that, every pass would work on the
// previous result, and a rotation would start from an already turned picture.
void BM_Ours(benchmark::State& state, const std::function<void(QImage&)>& work)
{
    for (auto _ : state) {
        state.PauseTiming();
        // copy() duplicates the pixels at once, with the clock stopped. A plain assignment would
        // share them and move the copying into the first write, inside the timed part.
        QImage img = g_photo.copy();
        state.ResumeTiming();
        work(img);
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_Magick(benchmark::State& state, const QStringList& operation)
{
    for (auto _ : state) {
        // An empty operation gives the plain read that main subtracts as magickBare. "null:"
        // discards the result, so no time goes into encoding a file.
        if (!runConvert(QStringList {g_mpc} + operation + QStringList {QStringLiteral("null:")})) {
            state.SkipWithError("convert failed (imagemagick)");
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The folder stays after the run, and later runs reuse the photo and the cache in it. To
    // measure another picture, delete both files: a new foto.png alone would leave convert working
    // on the old foto.mpc.
    const QString cache = QDir::tempPath() + QStringLiteral("/corvane-bench-effects");
    QDir().mkpath(cache);
    const QString photoFile = cache + QStringLiteral("/foto.png");
    g_mpc = cache + QStringLiteral("/foto.mpc");
    if (!QFile::exists(photoFile)) {
        const QImage base(sourcePicture());
        if (base.isNull()) {
            std::fprintf(stderr, "No wallpaper picture found (ukui-wallpapers)\n");
            return 1;
        }
        // The aspect ratio is ignored so that a wallpaper of any shape comes out at exactly 4000 x
        // 3000, the size checked below.
        base.convertToFormat(QImage::Format_RGB32)
            .scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(photoFile);
    }
    // Read back from the file that ImageMagick's cache is made from, so both sides start from the
    // same pixels. Loading a PNG may give another format, hence the conversion.
    g_photo = QImage(photoFile).convertToFormat(QImage::Format_RGB32);
    // The size is tested first, so a wrong photo does not get as far as the cache. convert runs
    // here only if the cache file is missing.
    if (g_photo.size() != QSize(4000, 3000) || (!QFile::exists(g_mpc) && !runConvert({photoFile, g_mpc}))) {
        std::fprintf(stderr, "Could not prepare the photo or ImageMagick's cache\n");
        return 1;
    }

    const auto list = items();
    // Filter number 0 is the base for the "x bare" column. Real time is used throughout because
    // convert works in a child process, whose processor time is not counted in ours.
    benchmark::RegisterBenchmark("Bare", BM_Ours, filter(0, 0))->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
    benchmark::RegisterBenchmark("MagickBare", BM_Magick, QStringList {})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    for (const Item& i : list) {
        // The temporary string behind c_str() lives until the end of this statement, and the
        // library keeps its own copy of the name.
        benchmark::RegisterBenchmark(("Ours/" + i.name).toStdString().c_str(), BM_Ours, i.ours)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Magick/" + i.name).toStdString().c_str(), BM_Magick, i.magick)
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    }

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The library appends the iteration count and "real_time" to each name. Changing an
    // Iterations() call above means changing the matching lookup here.
    const double bare = reporter.ms(QStringLiteral("Bare/iterations:5/real_time"));
    const double magickBare = reporter.ms(QStringLiteral("MagickBare/iterations:3/real_time"));
    std::printf("\n12 MP photo (4000 x 3000). Bare pass %.1f ms; convert reading its cache alone %.1f ms\n", bare, magickBare);
    std::printf("%-20s %10s %10s %12s %14s\n", "", "ours ms", "magick ms", "x bare", "magick / ours");
    int missed = 0;
    for (const Item& i : list) {
        const double ours = reporter.ms(QStringLiteral("Ours/%1/iterations:3/real_time").arg(i.name));
        // Taking off the plain read removes the process start and the loading of the cache. With
        // 900 ms for the command and 200 ms for the plain read, the operation itself counts as 700
        // ms.
        const double magick = reporter.ms(QStringLiteral("Magick/%1/iterations:2/real_time").arg(i.name)) - magickBare;
        // An item without a positive time gets no row and does not count as missed.
        if (ours <= 0)
            continue;
        const double xBare = bare > 0 ? ours / bare : 0;
        const double speed = magick / ours;
        // Both aims must hold. With a bare pass of 40 ms, ours at 100 ms and convert at 700 ms,
        // the values are 2.5 and 7.0 and the row passes; at 130 ms ours would be 3.25 times the
        // bare pass and miss.
        const bool met = xBare <= 3.0 && speed >= 2.0;
        missed += met ? 0 : 1;
        std::printf("%-20s %10.1f %10.1f %12.2f %14.2f%s\n", qPrintable(i.name), ours, magick, xBare, speed,
                    met ? "" : "  (aim missed)");
    }
    std::printf("Aims: within 3x of the bare pass and at least 2x faster than convert; %d missed\n", missed);
    // The quarter turn's own aim: at or under convert -rotate 90.
    const double turn = reporter.ms(QStringLiteral("Ours/Rotate90/iterations:3/real_time"));
    const double magickTurn = reporter.ms(QStringLiteral("Magick/Rotate90/iterations:2/real_time")) - magickBare;
    // Small differences between runs can bring the reduced convert time to zero or below, and a
    // ratio would then mean nothing, so the line is left out.
    if (turn > 0 && magickTurn > 0)
        std::printf("Rotate 90: ours %.1f ms, convert -rotate 90 %.1f ms, ours / convert %.2f (aim: at most 1)%s\n", turn,
                    magickTurn, turn / magickTurn, turn <= magickTurn ? "" : "  (aim missed)");
    benchmark::Shutdown();
    return 0;
}
