#pragma once
#include <QTabWidget>

// The tabbed dialog: pages on which the form places its controls freely.
// Captions take "&" before their access key ("&Pessoais").
class TabDialog : public QTabWidget {
    Q_OBJECT
public:
    explicit TabDialog(QWidget* parent = nullptr);
    QWidget* addPage(const QString& caption);
    QWidget* page(int index) const { return widget(index); }
};
