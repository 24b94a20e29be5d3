#include "browser/PictureFile.h"
#include "support/CorvaneFixture.h"
#include "support/HostilePictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {

using namespace HostilePictures;
using Verdict = PictureProbe::Verdict;

class PictureCostTest : public CorvaneFixture {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
        return f.fileName();
    }
};

QByteArray realPng(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QString sizeWords(const QSize& s)
{
    return QStringLiteral("A imagem é grande demais: %1 × %2").arg(s.width()).arg(s.height());
}

// Small files that declare, hide or repeat a picture past the budget are
// refused by every road of the one reading routine, with their size, before
// anything is decoded; files within it still read.
TEST_F(PictureCostTest, HostileFilesAreRefusedWithTheirSizeWhateverTheFormat)
{
    const QByteArray junk = QByteArray::fromHex("FFFE0004") + "ab" + QByteArray("lixo sem marca");
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray format;
        QSize size;    // what the decoder would make
        int frames;
    } rows[] = {
        {"declarada.png", png(20000, 20000), "png", {20000, 20000}, 1},
        {"rle.bmp", smallFileOfAHugePicture(30000, 30000), "bmp", {30000, 30000}, 1},
        // The directory says 16 x 16; the picture it holds is what is read.
        {"icone.ico", iconHolding(png(16000, 16000)), "ico", {16000, 16000}, 1},
        {"tela.gif", gif({20000, 20000}, {{{0, 0}, {1, 1}}}), "gif", {20000, 20000}, 1},
        // A frame larger than its screen makes the canvas it is drawn on.
        {"quadro.gif", gif({16, 16}, {{{0, 0}, {1, 1}}, {{0, 0}, {12000, 12000}}}), "gif", {12000, 12000}, 2},
        // The frame header only after 300 comments, or after bytes the decoder passes over.
        {"comentarios.jpg", jpeg(65000, 65000, true, 300), "jpeg", {65000, 65000}, 1},
        {"comentarios-menor.jpg", jpeg(20000, 20000, true, 300), "jpeg", {20000, 20000}, 1},
        {"lixo.jpg", jpeg(20000, 20000, false, 2, 3, junk), "jpeg", {20000, 20000}, 1},
        // Every page, not the first.
        {"paginas.tif", tiff({{10, 10}, {15000, 15000}}), "tiff", {15000, 15000}, 2},
        {"tela.webp", webpCanvas(16000, 12000), "webp", {16000, 12000}, 1},
        // A drawing whatever its name says.
        {"desenho.png", svg(20000, 20000), "svg", {20000, 20000}, 1},
        // Within the pixels, past the bytes: sixteen bits a sample.
        {"profunda.png", png(7000, 7000, 16), "png", {7000, 7000}, 1},
        {"profunda.tif", tiff({{10, 10}, {7000, 7000}}, 16, true), "tiff", {7000, 7000}, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = write(QString::fromLatin1(r.name), r.bytes);
        const PictureProbe p = PictureFile::probe(path);
        EXPECT_EQ(p.format, r.format);
        EXPECT_EQ(p.size, r.size);
        EXPECT_EQ(p.frames, r.frames);
        EXPECT_EQ(p.verdict, Verdict::TooLarge);
        EXPECT_LT(r.bytes.size(), 64 * 1024);
        EXPECT_EQ(PictureFile::headerSize(path), r.size);
        EXPECT_EQ(PictureFile::notShownMessage(path), sizeWords(r.size));
        EXPECT_TRUE(PictureFile::load(path).isNull());
        EXPECT_TRUE(PictureFile::load(path, QSize(160, 120)).isNull());
        EXPECT_TRUE(PictureFile::thumbnail(path, 90, Qt::lightGray).isNull());
    }
}

TEST_F(PictureCostTest, PicturesWithinTheBudgetReadAndCountWhatTheirDecodeHolds)
{
    QList<GifFrame> many;
    for (int i = 0; i < 300; ++i)
        many.append({{i % 10, 0}, {400 - i % 10, 300}, i == 7});
    const qint64 atBudget = PictureFile::MaxPixels;
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
        int frames;
        qint64 working;   // what a thumbnail decode holds beyond its result
        bool loads;       // read whole here too (the others are thumbnailed only)
    } rows[] = {
        // Exactly the budget: a plain JPEG decodes small, holding a few rows.
        {"limite.jpg", jpeg(8192, 8192, false), {8192, 8192}, 1, 0, false},
        // A first scan without every component keeps every coefficient, as a progressive one does.
        {"varreduras.jpg", jpeg(4000, 3000, false, 0, 1), {4000, 3000}, 1, 4000ll * 3000 * 6, false},
        {"progressiva.jpg", jpeg(4000, 3000, true, 300), {4000, 3000}, 1, 4000ll * 3000 * 6 + 2 * 300 * 4, false},
        // Read whole, and a frame that restores what was under it keeps a second canvas.
        {"muitos.gif", gif({400, 300}, many), {400, 300}, 300, 2 * 400 * 300 * 4, true},
        // A still of many large frames is one canvas; the frames are counted for the player.
        {"quadros.gif", gif({8000, 8000}, QList<GifFrame>(1000, {{0, 0}, {8000, 8000}})), {8000, 8000}, 1000,
         8000ll * 8000 * 4, false},
        {"icone.ico", iconHolding(realPng(40, 30)), {40, 30}, 1, 40 * 30 * 4, true},
        {"desenho.png", svg(100, 50), {100, 50}, 1, 0, true},
        {"paginas.tif", tiff({{10, 10}, {3000, 2000}}), {3000, 2000}, 2, 3000 * 2000 * 4, false},
        {"cores.tif", tiff({{8000, 8000}}, 8, true), {8000, 8000}, 1, 8000ll * 8000 * 4, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = write(QString::fromLatin1(r.name), r.bytes);
        const PictureProbe p = PictureFile::probe(path);
        EXPECT_EQ(p.size, r.size);
        EXPECT_EQ(p.frames, r.frames);
        EXPECT_EQ(p.verdict, Verdict::Fits);
        EXPECT_LE(qint64(p.size.width()) * p.size.height(), atBudget);
        EXPECT_EQ(PictureFile::decodeWorkingBytes(path), r.working);
        EXPECT_EQ(PictureFile::notShownMessage(path), QStringLiteral("Arquivo Inválido !"));
        if (r.loads) {
            EXPECT_EQ(PictureFile::load(path).size(), r.size);
            EXPECT_FALSE(PictureFile::thumbnail(path, 90, Qt::lightGray).isNull());
        }
    }
    // The picture at the budget is thumbnailed, decoded small.
    EXPECT_EQ(PictureFile::thumbnail(file(QStringLiteral("limite.jpg")), 90, Qt::lightGray).size(), QSize(90, 90));
}

TEST_F(PictureCostTest, WhatNoReaderTakesIsNoPicture)
{
    const QString text = write(QStringLiteral("texto.jpg"), QByteArray("isto não é figura"));
    const QString headerOnly = write(QStringLiteral("vazia.gif"), gif({100, 100}, {}));
    const QString noFrame = write(QStringLiteral("sem-quadro.jpg"), QByteArray::fromHex("FFD8FFFE0004abFFD9"));
    for (const QString& path : {text, headerOnly, noFrame, file(QStringLiteral("sumiu.png"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(PictureFile::probe(path).verdict, Verdict::NoPicture);
        EXPECT_FALSE(PictureFile::headerSize(path).isValid());
        EXPECT_EQ(PictureFile::decodeWorkingBytes(path), 0);
        EXPECT_TRUE(PictureFile::load(path).isNull());
        EXPECT_EQ(PictureFile::notShownMessage(path), QStringLiteral("Arquivo Inválido !"));
    }
}

}
