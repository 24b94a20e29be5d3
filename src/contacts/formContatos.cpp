#include "contacts/formContatos.h"

#include "shared/modShared.h"

formContatos::formContatos()
{
    setObjectName(QStringLiteral("formContatos"));
    setCaption(QStringLiteral("Contatos"));
    setHelpContextId(3);
    resize(640, 480);
}

void formContatos::Form_Activate()
{
    modShared::AboutOpenedFromBook = false;
    m_birthdays = m_birthdays || modShared::HasBirthdaysToday;
    modShared::HasBirthdaysToday = false;
}
