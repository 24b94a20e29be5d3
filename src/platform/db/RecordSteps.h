#pragma once

class Recordset;

// A record button's step of one row forward (step 1) or back (step -1).
// Past the last or the first row it beeps and stays there, or, with
// AtEnd::WrapAround, goes round to the other end.
enum class AtEnd { Stay, WrapAround };
void stepRecord(Recordset& rs, int step, AtEnd atEnd = AtEnd::Stay);
