/*
 * Turns the list of left-out lines or records into one message; DescribeSkipped collects in a
 * string what WriteSkipped sends to a stream.
 */
#include "formats/LoadReport.h"

#include <sstream>

namespace zarnith {

void WriteSkipped(std::ostream& out, const std::vector<SkippedRecord>& skipped, bool lines,
                  std::size_t quoted) {
    if (skipped.empty())
        return;
    const std::size_t n = skipped.size();
    out << "The scenario was loaded, but " << n << (lines ? " line" : " record")
        << (n == 1 ? " was" : "s were") << " left out:\n";
    // Both limits are needed, as quoted may exceed n. With 7 skipped and quoted at 5, five are
    // listed and the ending says "...and 2 more."
    for (std::size_t i = 0; i < n && i < quoted; ++i) {
        const SkippedRecord& s = skipped[i];
        out << (lines ? "\nLine " : "\nRecord at byte ") << s.Where << ": " << s.Text << "\n    "
            << s.Reason;
    }
    if (n > quoted)
        out << "\n\n...and " << (n - quoted) << " more.";
}

std::string DescribeSkipped(const std::vector<SkippedRecord>& skipped, bool lines,
                            std::size_t quoted) {
    std::ostringstream text;
    WriteSkipped(text, skipped, lines, quoted);
    return std::move(text).str();
}

}  // namespace zarnith
