#pragma once
#include <QLabel>

// A one-line label that keeps its whole text (readers get it all) but draws
// it shortened with "…" in the middle when its width is too small, so a long
// name never runs over the controls beside it. The whole text is its tip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as drawn at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
};
