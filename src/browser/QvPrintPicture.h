#pragma once
#include "browser/PrintLayout.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QVariantMap>
#include <QWidget>

class QLabel;

// Lays one picture out on a page of a chosen paper, with alignment,
// stretch, background and frame; reports the current printer's margins,
// gives the page as a preview and prints it in copies. Its face is a small
// printer glyph of fixed size.
class QvPrintPicture : public QWidget {
    Q_OBJECT
public:
    explicit QvPrintPicture(QWidget* parent = nullptr);

    static constexpr int MaxCopies = 100;

    int Align() const { return m_align; }
    void setAlign(int v) { m_align = v; changed(QStringLiteral("Align")); }
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage& v) { m_picture = v; changed(QStringLiteral("Picture")); }
    QColor BackColor() const { return m_back; }
    void setBackColor(const QColor& v) { m_back = v; changed(QStringLiteral("BackColor")); }
    QColor BorderColor() const { return m_border; }
    void setBorderColor(const QColor& v) { m_border = v; changed(QStringLiteral("BorderColor")); }
    bool ShowBorder() const { return m_showBorder; }
    void setShowBorder(bool v) { m_showBorder = v; changed(QStringLiteral("ShowBorder")); }
    QString DefultPrinter() const { return m_printer; }
    void setDefultPrinter(const QString& v) { m_printer = v; changed(QStringLiteral("DefultPrinter")); }
    int PaperSize() const { return m_paperSize; }
    void setPaperSize(int v) { m_paperSize = v; changed(QStringLiteral("PaperSize")); }
    int PaperWidth() const { return m_paperWidth; }
    void setPaperWidth(int v) { m_paperWidth = v; changed(QStringLiteral("PaperWidth")); }
    int PaperHeight() const { return m_paperHeight; }
    void setPaperHeight(int v) { m_paperHeight = v; changed(QStringLiteral("PaperHeight")); }
    bool Stretch() const { return m_stretch; }
    void setStretch(bool v) { m_stretch = v; changed(QStringLiteral("Stretch")); }
    int Copies() const { return m_copies; }
    void setCopies(int v) { m_copies = v; changed(QStringLiteral("Copies")); }

    // Properties written since the last read of a bag.
    const QSet<QString>& changedProperties() const { return m_changed; }
    // Values equal to their defaults are not written.
    void writeProperties(QVariantMap& bag) const;
    void readProperties(const QVariantMap& bag);

    // Selects the printer named DefultPrinter (else keeps the current one),
    // sets its paper and raises MarginReaded; false when that failed.
    bool GetPrinterMargin();
    // Leaves both unchanged for a paper size outside 0 .. 3.
    void GetPaperWH(short& intWidth, short& intHeight) const;
    // The composed page; null, with lastError(), when there is none.
    QImage GetPreview();
    // True when printed; false with lastError() (empty when the user cancelled).
    bool PrintPicture();
    QString lastError() const { return m_error; }
    PrintLayout::Margins margins() const { return m_margins; }
    double screenDpi() const;

signals:
    void MarginReaded(int lngLeft, int lngTop, int lngRight, int lngBottom);

private:
    void changed(const QString& name) { m_changed.insert(name); }
    QImage ComposePage();
    static QImage glyph();

    int m_align = 4;
    QImage m_picture;
    QColor m_back = Qt::white;
    QColor m_border = Qt::black;
    bool m_showBorder = true;
    QString m_printer;
    int m_paperSize = PrintLayout::A4;
    int m_paperWidth = 210;
    int m_paperHeight = 297;
    bool m_stretch = false;
    int m_copies = 1;
    PrintLayout::Margins m_margins;
    QSet<QString> m_changed;
    QString m_error;
    QLabel* picPrinter;
};
