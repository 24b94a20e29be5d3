#pragma once
#include <QByteArray>
#include <QtEndian>

// A bitmap of about a kilobyte that unpacks to a picture of width x height:
// 8 bits a pixel, run-length coded, its pixel data only the end mark, so a
// reader that takes it fills width x height bytes and more.
inline QByteArray smallFileOfAHugePicture(int width, int height)
{
    constexpr int FileHeader = 14, InfoHeader = 40, Palette = 256 * 4;
    const QByteArray pixels("\x00\x01", 2);   // end of bitmap
    QByteArray d(FileHeader + InfoHeader + Palette, '\0');
    auto put32 = [&d](int at, quint32 v) { qToLittleEndian<quint32>(v, d.data() + at); };
    auto put16 = [&d](int at, quint16 v) { qToLittleEndian<quint16>(v, d.data() + at); };
    d[0] = 'B';
    d[1] = 'M';
    put32(2, quint32(d.size() + pixels.size()));
    put32(10, quint32(d.size()));
    put32(14, InfoHeader);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);    // planes
    put16(28, 8);    // bits a pixel
    put32(30, 1);    // run-length coded, 8 bits
    put32(34, quint32(pixels.size()));
    put32(38, 2835);
    put32(42, 2835);
    put32(46, 256);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            d[FileHeader + InfoHeader + 4 * i + c] = char(i);
    return d + pixels;
}

// One PNG chunk: its length, type, data and check.
inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type) + data;
    quint32 c = 0xFFFFFFFFu;
    for (char ch : body) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(c ^ 0xFFFFFFFFu, crc.data());
    return out + body + crc;
}

// A PNG of its header and one row that declares width x height, 8-bit RGB.
inline QByteArray pngHeaderOfAHugePicture(int width, int height)
{
    const auto chunk = pngChunk;
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(width), ihdr.data());
    qToBigEndian<quint32>(quint32(height), ihdr.data() + 4);
    ihdr[8] = 8;   // bits a sample
    ihdr[9] = 2;   // RGB
    // qCompress puts the length before the zlib stream.
    const QByteArray row = qCompress(QByteArray(1 + 3 * width, '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", row) + chunk("IEND", QByteArray());
}
