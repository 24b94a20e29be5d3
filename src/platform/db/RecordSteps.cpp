#include "platform/db/RecordSteps.h"

#include "platform/db/Recordset.h"
#include "platform/forms/Dialogs.h"

void stepRecord(Recordset& rs, int step, AtEnd atEnd)
{
    const bool forward = step > 0;
    if (forward)
        rs.moveNext();
    else
        rs.movePrevious();
    if (forward ? !rs.isEOF() : !rs.isBOF())
        return;
    Dialogs::beep();
    // Staying puts it back on the row it passed; wrapping, on the other end.
    if (forward == (atEnd == AtEnd::Stay))
        rs.moveLast();
    else
        rs.moveFirst();
}
