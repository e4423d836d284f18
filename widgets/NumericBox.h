#pragma once

#include <QLineEdit>

#include "misc.h"

namespace zarnith {

// Runs the numeric edit box rule on a box from its change handler: the box is
// given the filtered and clamped text (which raises the change handler once
// more; that pass finds nothing left to change). Returns the box's value.
std::int64_t ApplyNumericBoxRule(QLineEdit* box, const NumericBoxBounds& bounds);

}  // namespace zarnith
