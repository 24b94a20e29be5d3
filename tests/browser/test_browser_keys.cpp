// The browser's folders from the keyboard.
#include "BrowserFixture.h"

#include "browser/frmPortfolio.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "platform/files/FileListBox.h"

#include <QDir>
#include <QTest>

using BrowserKeys = BrowserFixture;

// The arrows reach a folder of the tree; Enter or Space opens it, as a click
// does, so the user leaves the start folder without a mouse.
TEST_F(BrowserKeys, EnterOrSpaceOnAFolderOfTheTreeOpensIt)
{
    writePicture(QStringLiteral("viagem/praia.bmp"), 20, 10);
    writePicture(QStringLiteral("festa/bolo.bmp"), 20, 10);
    auto& w = window();
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
        SCOPED_TRACE(key);
        for (const char* folder : {"viagem", "festa"}) {
            const QString path = QDir(file(QString::fromLatin1(folder))).absolutePath();
            QTreeWidgetItem* node = w.tView->node(path + QLatin1Char('/'));
            if (!node)
                node = w.tView->addNode(nullptr, path + QLatin1Char('/'), QString::fromLatin1(folder), 4);
            w.tView->setFocus();
            w.tView->setCurrentItem(node);
            QTest::keyClick(w.tView, Qt::Key(key));
            EXPECT_EQ(QDir::cleanPath(w.File1->path()), path);
            ASSERT_TRUE(waitForStrip(w));
            EXPECT_EQ(w.File1->count(), 1);
        }
    }
}
