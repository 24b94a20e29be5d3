#pragma once
#include <QColor>
#include <QTextEdit>

#include <optional>

// The rich-text box: a text editor whose content is also read and written
// as rich-text markup through TextRTF (our own reader and writer). Text is
// the plain text. The change signal is the editor's own (textChanged);
// loading markup is one change, and the caret then stands at the beginning.
class RichTextBox : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString TextRTF READ TextRTF WRITE setTextRTF)
    Q_PROPERTY(QString Text READ Text WRITE setText)
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString TextRTF() const;
    // Markup shows formatted; anything that is not markup shows as plain text.
    void setTextRTF(const QString& markup);
    QString Text() const;
    void setText(const QString& text);

    // The value a data control binds: the stored text is shown formatted,
    // and handed back exactly as it came until the user changes the content,
    // so showing a record never rewrites it.
    QString boundValue() const;
    void setBoundValue(const QString& stored);

    // True when the last markup put in passed the reader's bounds: only its
    // beginning shows, and TextRTF and the bound value are still the markup
    // as it came, so nothing is cut from what is stored. The form says so.
    bool isPartlyShown() const { return !m_whole.isNull(); }
    // The one answer to "may this text be changed". A read-only box (set
    // through any road) and a partly shown body take no edit: no typing, cut
    // or paste, no selection command below, and no whole content put in as
    // an edit (an undo or redo step, a correction), since for a partly shown
    // body any of them would stand for the whole. Only markup loaded as a new
    // body (setTextRTF, setText) replaces the content.
    bool takesEdits() const { return !isPartlyShown() && !isReadOnly(); }

    // The selection and its formatting. A property with more than one value
    // over the selection answers nullopt; with nothing selected the answer
    // is the format typing would use at the caret.
    int selStart() const;
    int selLength() const;
    void setSel(int start, int length);
    QString selText() const;
    // Replaces the selection (or inserts at the caret); the caret then
    // stands after the new text with nothing selected.
    void setSelText(const QString& text);
    std::optional<QString> selFontName() const;
    void setSelFontName(const QString& family);
    std::optional<double> selFontSize() const;
    void setSelFontSize(double points);
    std::optional<bool> selBold() const;
    void setSelBold(bool on);
    std::optional<bool> selItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> selUnderline() const;
    void setSelUnderline(bool on);
    std::optional<QColor> selColor() const;
    void setSelColor(const QColor& colour);
    // 0 left, 1 right, 2 centre, as the selected paragraphs agree.
    std::optional<int> selAlignment() const;
    void setSelAlignment(int alignment);
    // Left indent of the selected paragraphs in twips, moved by a step and
    // never below zero.
    void changeSelIndent(int twipsStep);
    int selIndent() const;
    // Raised (above 0), lowered (below 0) or on the base line.
    void setSelCharOffset(int twips);
    std::optional<int> selCharOffset() const;
    // Whether the editor's own undo has a step.
    bool canUndo() const;

    enum FindOption { WholeWord = 2, MatchCase = 4 };
    // Finds the text from a position to the end, selects the match and gives
    // its position, or -1.
    int find(const QString& text, int start, int options = 0);

    // Replaces plain-text ranges (positions of Text()), each taking the
    // format of the characters it replaces, as one change; false when the box
    // takes no edits. The ranges must not overlap.
    struct Replacement {
        int start = 0;
        int length = 0;
        QString text;
    };
    bool replaceRanges(QList<Replacement> replacements);

protected:
    void changeEvent(QEvent* e) override;
    // Pastes and drops: text only, and only into a box that takes edits.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    template <class T, class Get> std::optional<T> agreed(Get get) const;
    void mergeSel(const QTextCharFormat& format);
    // Reads markup into the document and keeps it whole when it was cut.
    void readMarkup(const QString& markup);

    QString m_stored;
    // Content put in by code since the value was bound.
    bool m_written = false;
    // Sets the toolkit's read-only state for the content now shown: always
    // on while partly shown, else what was last asked for.
    void applyReadOnly();

    // The markup only partly shown (null when it showed whole), and the
    // read-only state last asked for through setReadOnly.
    QString m_whole;
    bool m_readOnlyWanted = false;
    bool m_applyingReadOnly = false;
};
