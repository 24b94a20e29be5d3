// A rich-text box bound to a field: shown formatted, stored as markup only
// when it changed, and never by a read-only data control.
#include "DbFixture.h"

#include "platform/controls/RichTextBox.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Form.h"

#include <QLabel>
#include <QTest>
#include <QTextCursor>

namespace {

// The child widgets and the data control are created with the window as parent, which owns them;
// the raw pointers are only for access.
class TextsWindow : public Form {
public:
    TextsWindow()
    {
        Data1 = new DataControl(this);
        name = new QLabel(this);
        box = new RichTextBox(this);
        box->setGeometry(0, 30, 300, 200);
        Data1->bind(name, QStringLiteral("signo"));
        Data1->bind(box, QStringLiteral("texto"));
    }
    DataControl* Data1;
    QLabel* name;
    RichTextBox* box;
};

class RichTextBinding : public DbFixture {
protected:
    // `marca` fixes the order A, B, C. The database and the record source must be set before
    // refresh(), which opens the set on A.
    void SetUp() override
    {
        DbFixture::SetUp();
        db = book();
        ASSERT_TRUE(db.execute(QStringLiteral("delete from astros")));
        // One text from another writer, one plain, one empty.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into astros (signo, texto, marca) values "
                                              "('A', ?, 1), ('B', 'só texto', 2), ('C', NULL, 3)"),
                               {foreign}));
        window.Data1->setDatabase(db);
        window.Data1->setRecordSource(QStringLiteral("select * from astros order by marca"));
        ASSERT_TRUE(window.Data1->refresh());
    }

    // Reads the database directly, not the box, and returns a QVariant so that NULL can be told
    // from empty text.
    QVariant stored(const QString& sign)
    {
        return db.scalar(QStringLiteral("select texto from astros where signo = ?"), {sign});
    }

    // Real key events make the change count as the user's. The box needs focus to receive them,
    // and the cursor goes to the end so the text is appended.
    void type(const QString& text)
    {
        window.show();
        window.box->setFocus();
        window.box->moveCursor(QTextCursor::End);
        QTest::keyClicks(window.box, text);
    }

    // Its own font table and line breaks make any rewriting show up in an exact comparison.
    const QString foreign = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\f0\\b Fogo\\b0  e ar\\par\r\n}");
    Database db;
    TextsWindow window;
};

} // namespace

TEST_F(RichTextBinding, ShowingRecordsRewritesNothing)
{
    // The formatting codes are gone from the plain text, and the paragraph mark has become a line
    // break.
    EXPECT_EQ(window.box->Text(), QStringLiteral("Fogo e ar\n"));
    for (int i = 0; i < 3; ++i) {
        // Checked on each record before leaving it, because leaving is what stores a changed text.
        EXPECT_FALSE(window.Data1->dataChanged()) << i;
        window.Data1->recordset().moveNext();
    }
    window.Data1->recordset().moveFirst();
    window.Data1->close();
    EXPECT_EQ(stored(QStringLiteral("A")).toString(), foreign);
    EXPECT_EQ(stored(QStringLiteral("B")).toString(), QStringLiteral("só texto"));
    EXPECT_TRUE(stored(QStringLiteral("C")).isNull());
}

TEST_F(RichTextBinding, AChangedTextIsStoredAsMarkupWhenTheRecordIsLeft)
{
    window.Data1->recordset().moveNext(); // the plain text
    type(QStringLiteral(" mais"));
    EXPECT_TRUE(window.Data1->dataChanged());
    ASSERT_TRUE(window.Data1->recordset().moveNext());
    const QString now = stored(QStringLiteral("B")).toString();
    EXPECT_TRUE(now.startsWith(QStringLiteral("{\\rtf1"))) << now.toStdString();
    // `\'f3` is how the markup writes ó, so the match covers the old text and the typed one
    // together.
    EXPECT_TRUE(now.contains(QStringLiteral("s\\'f3 texto mais"))) << now.toStdString();
}

TEST_F(RichTextBinding, AReadOnlyDataControlNeverStores)
{
    window.Data1->setReadOnly(true);
    type(QStringLiteral(" mudado"));
    // Leaving the record, returning and closing are each an occasion to store, and none may do so.
    window.Data1->recordset().moveNext();
    window.Data1->recordset().movePrevious();
    window.Data1->close();
    EXPECT_EQ(stored(QStringLiteral("A")).toString(), foreign);
}
