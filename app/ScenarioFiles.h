#pragma once

#include <QString>

#include "FileAccess.h"

namespace zarnith {

// The save dialog's extension rule: a name whose last four characters are not
// exactly ".ini" (case counts) gets ".ini" appended.
QString WithIniExtension(const QString& name);

}  // namespace zarnith
