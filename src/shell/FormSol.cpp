#include "shell/FormSol.h"

#include "platform/format/TextRules.h"

FormSol::FormSol()
{
    setObjectName(QStringLiteral("FormSol"));
    setWindowFlag(Qt::FramelessWindowHint);
    setCaption(QStringLiteral("Corvane"));
}

void FormSol::Form_Load()
{
    resize(Fmt::twips(6480), Fmt::twips(1140));
}
