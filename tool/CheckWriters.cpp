/*
 * Turns findings into output text: one function puts a finding's file and place before its
 * message, the other quotes a Latin-1 string as JSON in UTF-8. Both append to the caller's string
 * and keep what it already holds.
 */
#include "tool/CheckWriters.h"

#include "model/Concat.h"

namespace zarnith {

void AppendFindingInFile(std::string& to, std::string_view fileName, const Finding& finding,
                         bool lines) {
    // With lines false a known line is passed over, and the byte offset or the bare file name is
    // used instead.
    if (finding.Line && lines)
        Append(to, fileName, ':', *finding.Line, ": ", finding.Text);
    else if (finding.Offset)
        Append(to, fileName, ": byte ", *finding.Offset, ": ", finding.Text);
    else
        Append(to, fileName, ": ", finding.Text);
}

void AppendJsonString(std::string& to, std::string_view latin1) {
    static constexpr char Hex[] = "0123456789abcdef";
    to += '"';
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        // Latin-1 codes from 0x80 up need exactly two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
        if (byte >= 0x80) {
            to += static_cast<char>(0xC0 | (byte >> 6));
            to += static_cast<char>(0x80 | (byte & 0x3F));
            continue;
        }
        if (byte >= 0x20 && c != '"' && c != '\\') {
            to += c;
            continue;
        }
        to += '\\';
        switch (c) {
            case '"':
            case '\\':
                to += c;
                break;
            case '\b':
                to += 'b';
                break;
            case '\f':
                to += 'f';
                break;
            case '\n':
                to += 'n';
                break;
            case '\r':
                to += 'r';
                break;
            case '\t':
                to += 't';
                break;
            default:
                Append(to, "u00", Hex[byte >> 4], Hex[byte & 15]);
        }
    }
    to += '"';
}

}  // namespace zarnith
