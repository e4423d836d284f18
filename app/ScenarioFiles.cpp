/*
 * Completes a file name with its extension.
 */
#include "ScenarioFiles.h"

namespace zarnith {

QString WithIniExtension(const QString& name) {
    // "A.INI" becomes "A.INI.ini"; an empty name becomes ".ini".
    return name.right(4) == QStringLiteral(".ini") ? name : name + QStringLiteral(".ini");
}

}  // namespace zarnith
