#include "finance/formContabil.h"

#include "shared/modShared.h"

formContabil::formContabil()
{
    setObjectName(QStringLiteral("formContabil"));
    setCaption(QStringLiteral("Contabilidade Pessoal"));
    setHelpContextId(5);
    resize(720, 520);
}

void formContabil::Form_Activate()
{
    modShared::AboutOpenedFromBook = false;
    m_payables = m_payables || modShared::HasPayablesToday;
    m_receivables = m_receivables || modShared::HasReceivablesToday;
    m_overdue = m_overdue || modShared::HasOverdueBills;
    modShared::HasPayablesToday = modShared::HasReceivablesToday = modShared::HasOverdueBills = false;
}
