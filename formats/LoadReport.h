#pragma once

// What a reader tells its caller besides the model it filled.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace zarnith {

// A line or record the reader could not use and left out.
struct SkippedRecord {
    long Where = 0;      // line number (from 1) of a PC file, byte offset of an Amiga record
    std::string Text;    // the line or a short description of the record
    std::string Reason;  // why it was left out, in plain words
};

// How a reader takes what it cannot read.
struct ReadOptions {
    // A line whose number does not convert is left out (and listed in
    // Skipped) instead of stopping the reading.
    bool LeaveOutUnreadable = false;
};

struct LoadReport {
    enum class Outcome {
        Read,     // the whole file was read into the model
        Refused,  // the file is not of this format; Error says why, when known
        Failed,   // reading stopped; Error says why
    };
    Outcome Result = Outcome::Read;
    std::string Error;
    long ErrorLine = 0;  // the line (from 1) of a PC file the reading stopped at; 0 when none
    // The reading stopped on a line that ReadOptions::LeaveOutUnreadable
    // would have left out.
    bool CanLeaveOut = false;
    std::vector<SkippedRecord> Skipped;
    // Numbers the model keeps in fewer bits than the file wrote them with
    // (a reinforcement Time of 300 kept as 44); Reason names both values.
    std::vector<SkippedRecord> Cut;

    bool Ok() const { return Result == Outcome::Read; }
};

// The one message shown after a load that skipped something: how many lines
// or records were left out and why, quoting the first `quoted` of them (the
// editor's message box keeps to a few, the command-line tool lists them all).
// Empty when nothing was skipped. `lines` chooses between "line" (PC) and
// "record at byte" (Amiga).
inline constexpr std::size_t QuotedInMessage = 5;
std::string DescribeSkipped(const std::vector<SkippedRecord>& skipped, bool lines,
                            std::size_t quoted = QuotedInMessage);
// The same message written to `out` as it is made, for a list of any length.
void WriteSkipped(std::ostream& out, const std::vector<SkippedRecord>& skipped, bool lines,
                  std::size_t quoted = QuotedInMessage);

}  // namespace zarnith
