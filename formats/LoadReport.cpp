#include "formats/LoadReport.h"

namespace zarnith {

std::string DescribeSkipped(const std::vector<SkippedRecord>& skipped, bool lines,
                            std::size_t quoted) {
    if (skipped.empty())
        return {};
    const std::size_t n = skipped.size();
    std::string text = "The scenario was loaded, but " + std::to_string(n) +
                       (lines ? " line" : " record") + (n == 1 ? " was" : "s were") +
                       " left out:\n";
    for (std::size_t i = 0; i < n && i < quoted; ++i) {
        const SkippedRecord& s = skipped[i];
        text += lines ? "\nLine " + std::to_string(s.Where)
                      : "\nRecord at byte " + std::to_string(s.Where);
        text += ": " + s.Text + "\n    " + s.Reason;
    }
    if (n > quoted)
        text += "\n\n...and " + std::to_string(n - quoted) + " more.";
    return text;
}

}  // namespace zarnith
