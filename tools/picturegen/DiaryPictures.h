#pragma once
#include "FinancePictures.h"

// The diary's bar buttons and the format bar of its editor, drawn in a 100 x 100 box.
void addDiaryPictures(const IconAdder& icon);
