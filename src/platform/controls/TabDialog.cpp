#include "platform/controls/TabDialog.h"

TabDialog::TabDialog(QWidget* parent)
    : QTabWidget(parent)
{
}

QWidget* TabDialog::addPage(const QString& caption)
{
    auto* page = new QWidget;
    addTab(page, caption);
    return page;
}
