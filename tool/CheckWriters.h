#pragma once

// check's two output forms, written as the findings come: lines as compilers
// print theirs, and one JSON array of objects. Plain C++, so that a fuzz
// target can drive them; the command hands them the file's name.

#include <ostream>
#include <string>
#include <string_view>

#include "editing/Finding.h"
#include "model/Concat.h"

namespace zarnith {

// A finding as compilers print theirs: "FILE:LINE: text" for a line of a PC
// file, "FILE: byte N: text" for an Amiga record, "FILE: text" otherwise,
// appended to `to`. `lines`: the file's places are lines; the game's
// findings on an Amiga file name lines of the PC file the editor would
// write, which are not its own.
void AppendFindingInFile(std::string& to, std::string_view fileName, const Finding& finding,
                         bool lines = true);

// A single-byte text as a JSON string, as QJsonDocument writes the QString
// of its bytes: quotes, backslashes and control bytes escaped, every byte
// from 128 up as its two bytes of UTF-8.
void AppendJsonString(std::string& to, std::string_view latin1);

// Output written as the findings come, gathered into blocks so that a few
// hundred thousand findings cost few writes.
class BlockWriter {
public:
    // Each file's findings reach a reader as soon as they are all found.
    void EndFile() {
        Flush();
        out_.flush();
    }

protected:
    explicit BlockWriter(std::ostream& out) : out_(out) {}
    ~BlockWriter() { Flush(); }

    void FlushWhenFull() {
        if (block_.size() >= BlockSize)
            Flush();
    }

    std::string block_;

private:
    static constexpr std::size_t BlockSize = 1 << 16;

    void Flush() {
        out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
        block_.clear();
    }

    std::ostream& out_;
};

// The findings of each file, one per line, each starting with the file and
// where known its line: a file's editor findings first, then the game's under
// a heading of their own, so that a script reading the first lines sees the
// editor's; a blank line between files.
class FindingsWriter : public BlockWriter {
public:
    explicit FindingsWriter(std::ostream& out) : BlockWriter(out) {}

    // `name`: the file as the lines name it; `lines`: its places are lines.
    void StartFile(std::string_view name, bool lines) {
        name_ = std::string(name);
        lines_ = lines;
        editor_ = game_ = false;
    }

    // A part of the file's findings: its editor findings, then its game findings.
    void Write(const Findings& findings) {
        for (const Finding& finding : findings)
            if (finding.Source != Finding::Group::Game) {
                Line(finding);
                editor_ = true;
            }
        for (const Finding& finding : findings)
            if (finding.Source == Finding::Group::Game) {
                if (!game_) {
                    Separate(editor_);
                    block_ += "What the game will make of it:\n";
                }
                game_ = true;
                Line(finding);
            }
    }

private:
    // A blank line before a file's first line when an earlier file printed,
    // and before the game's heading when the editor's findings came first.
    void Separate(bool thisFile) {
        if (thisFile || (!editor_ && !game_ && printed_))
            block_ += '\n';
    }

    void Line(const Finding& finding) {
        if (!editor_ && !game_)
            Separate(false);
        printed_ = true;
        AppendFindingInFile(block_, name_, finding, lines_);
        block_ += '\n';
        FlushWhenFull();
    }

    std::string name_;  // as the lines name the file
    bool lines_ = true;
    bool editor_ = false;  // findings written of this file, of each group
    bool game_ = false;
    bool printed_ = false;  // of any file
};

// All files' findings as one JSON array of objects, the bytes that
// QJsonDocument's indented form gives for it ("file", "line" or "byte",
// "cell", "group", "kind" and "text", keys in its sorted order), written as
// the findings come rather than held whole.
class JsonFindingsWriter : public BlockWriter {
public:
    explicit JsonFindingsWriter(std::ostream& out) : BlockWriter(out) {}

    // `jsonName`: the file's name as a JSON string, quotes included.
    void StartFile(std::string_view jsonName, bool lines) {
        file_ = std::string(jsonName);
        lines_ = lines;
    }

    void Write(const Findings& findings) {
        for (const Finding& finding : findings) {
            block_ += any_ ? ",\n" : "[\n";
            any_ = true;
            Object(finding);
            FlushWhenFull();
        }
    }

    void Finish() {
        block_ += any_ ? "\n]\n" : "[\n]\n";
        EndFile();
    }

private:
    void Object(const Finding& finding) {
        const auto number = [this](const char* key, const auto& value) {
            block_ += "        \"";
            block_ += key;
            block_ += "\": ";
            if (value)
                Append(block_, static_cast<long long>(*value));
            else
                block_ += "null";
            block_ += ",\n";
        };
        block_ += "    {\n";
        if (!lines_)
            number("byte", finding.Offset);
        number("cell", finding.Cell);
        Append(block_, "        \"file\": ", file_, ",\n        \"group\": ",
               finding.Source == Finding::Group::Game ? "\"game\"" : "\"editor\"",
               ",\n        \"kind\": ");
        AppendJsonString(block_, FindingKind(finding));
        block_ += ",\n";
        if (lines_)
            number("line", finding.Line);
        block_ += "        \"text\": ";
        AppendJsonString(block_, finding.Text);
        block_ += "\n    }";
    }

    std::string file_;  // as a JSON string
    bool lines_ = true;
    bool any_ = false;
};

}  // namespace zarnith
