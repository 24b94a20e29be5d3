#pragma once
#include <QTabWidget>

// The tabbed dialog: pages on which the form places its controls freely.
// Captions take "&" before their access key ("&Pessoais"). Every tab stays
// in sight: when the captions do not fit side by side, the tabs take less
// room beside their captions, and if that is not enough a caption of
// several words breaks onto a second line.
class TabDialog : public QTabWidget {
    Q_OBJECT
public:
    explicit TabDialog(QWidget* parent = nullptr);
    QWidget* addPage(const QString& caption);
    QWidget* page(int index) const { return widget(index); }

protected:
    void resizeEvent(QResizeEvent* e) override;
};
