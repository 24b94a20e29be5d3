#pragma once
#include "platform/db/Database.h"
#include "platform/forms/Form.h"

#include <QCursor>

class DataControl;
class FormResizer;
class QFrame;
class QLabel;
class RichTextBox;
class ToolBar;
class ToolButton;

// "Signo": the text of one zodiac sign at a time from the table astros,
// with its name, glyph and picture, browsed in marca order with wrapping
// buttons. It opens on the sign the agenda or a contact asks for (read by
// name from those books when it is activated, so neither book links the
// other) and never writes the table.
class Frmastros : public Form {
    Q_OBJECT
public:
    Frmastros();
    ~Frmastros() override;

    QFrame* Picture1;
    ToolButton* sfbEsq;
    QLabel* pictastros;
    QLabel* LblNome;
    QLabel* Lblsimbol;
    ToolButton* sfbDir;
    RichTextBox* rtbastros;
    ToolBar* ctbBar2;
    ToolButton* ZazedTBButton2;
    ToolButton* cmdFechar;
    QLabel* Lblstatus;
    DataControl* Data1;
    FormResizer* Resize1;

    static constexpr int DesignWidth = 6900;
    static constexpr int DesignHeight = 6720;
    static QString source() { return QStringLiteral("select * from astros order by marca asc"); }
    // The sign's glyph (U+2648 to U+2653); empty for a name outside the twelve.
    static QString glyphOf(const QString& sign);

    void ShowSignPicture();
    void ArrangeAstrosLayout();
    void sfbDir_Click();
    void sfbEsq_Click();
    void cmdFechar_Click();
    void ZazedTBButton2_Click();
    void ZazedTBButton2_MouseEnter();
    void ZazedTBButton2_MouseExit();

    const Database& connection() const { return m_connection; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void findSign(const QString& sign);
    // The text of a control of another loaded book; empty when it is not loaded.
    static QString textOf(const QString& form, const QString& control);

    Database m_connection;
    QCursor m_hand;
};
