#pragma once

// Storage for the scenario's lists. The map lists are held one column per
// field, as the game's own editors always did; the dialog lists are plain
// record arrays. Both keep insertion order, never grow past their capacity
// and never let their count wrap.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zarnith {

// Describes how an entry type maps onto columns: ColumnLayout<E>::Fields lists
// pointers to the entry's uint16_t members in column order.
template <typename Entry>
struct ColumnLayout;

template <typename Entry, std::size_t Room>
class ColumnList {
public:
    static constexpr auto& Fields = ColumnLayout<Entry>::Fields;
    static constexpr std::size_t ColumnCount = std::size(ColumnLayout<Entry>::Fields);
    static constexpr std::size_t Capacity = Room - 1;  // the largest value of the 16-bit count

    std::uint16_t Count() const { return count_; }
    bool Full() const { return count_ >= Capacity; }
    bool Empty() const { return count_ == 0; }

    Entry operator[](std::size_t i) const {
        Entry e{};
        for (std::size_t c = 0; c < ColumnCount; ++c)
            e.*Fields[c] = columns_[c][i];
        return e;
    }

    // Changes an entry's values; it keeps the line it was read from.
    void Set(std::size_t i, const Entry& e) {
        for (std::size_t c = 0; c < ColumnCount; ++c)
            columns_[c][i] = e.*Fields[c];
        ++version_;
    }

    // Appends at the end; refuses (returns false) when the list is full.
    // `line` is the line of the file the entry was read from, 0 for a new one.
    bool Append(const Entry& e, std::uint32_t line = 0) {
        if (Full())
            return false;
        Set(count_, e);
        lines_[count_] = line;
        ++count_;
        return true;
    }

    // The line (from 1) of the loaded file entry i was read from; 0 when it
    // was not read from a file.
    std::uint32_t Line(std::size_t i) const { return lines_[i]; }
    const std::uint32_t* Lines() const { return lines_.data(); }
    // Ties entry i to a line of the file it was saved to.
    void SetLine(std::size_t i, std::uint32_t line) { lines_[i] = line; }

    // Removes entry i, moving every later entry one place down, all columns
    // and its line together.
    void Remove(std::size_t i) {
        if (i >= count_)
            return;
        const std::size_t tail = count_ - i - 1;
        for (auto& column : columns_)
            std::memmove(&column[i], &column[i + 1], tail * sizeof(std::uint16_t));
        std::memmove(&lines_[i], &lines_[i + 1], tail * sizeof(std::uint32_t));
        --count_;
        ++version_;
    }

    // Lowers the count by up to n; never below zero.
    void DropLast(std::size_t n) {
        count_ = static_cast<std::uint16_t>(count_ - std::min<std::size_t>(n, count_));
        ++version_;
    }

    void Clear() {
        count_ = 0;
        ++version_;
    }

    // Moves on with every change of the list, so that what is worked out
    // from a whole list (its fingerprint, a cell's hint) can be kept until
    // the list changes, however large it is.
    std::uint64_t Version() const { return version_; }

    // What `work` makes of the whole list, worked out again only after the
    // list changed: a fingerprint of a full list costs far more than the
    // timer ticks that ask for it while nothing happens.
    template <typename Work>
    std::uint64_t Kept(Work work) const {
        if (!kept_ || keptVersion_ != version_) {
            kept_ = work(*this);
            keptVersion_ = version_;
        }
        return *kept_;
    }

    // Direct read access to one column, for the loops that walk a whole list.
    const std::uint16_t* Column(std::uint16_t Entry::*field) const {
        for (std::size_t c = 0; c < ColumnCount; ++c)
            if (Fields[c] == field)
                return columns_[c].data();
        return nullptr;
    }

private:
    std::uint16_t count_ = 0;
    std::uint64_t version_ = 0;
    mutable std::optional<std::uint64_t> kept_;
    mutable std::uint64_t keptVersion_ = 0;
    std::array<std::array<std::uint16_t, Room>, ColumnCount> columns_{};
    std::array<std::uint32_t, Room> lines_{};
};

template <typename Entry, std::size_t Room, typename CountType>
class RecordList {
public:
    using Value = Entry;
    static constexpr std::size_t Capacity = Room - 1;

    CountType Count() const { return count_; }
    bool Full() const { return static_cast<std::size_t>(count_) >= Capacity; }
    bool Empty() const { return count_ == 0; }

    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    Entry& operator[](std::size_t i) { return entries_[i]; }

    // `line` is the line of the file the entry was read from, 0 for a new one.
    bool Append(const Entry& e, std::uint32_t line = 0) {
        if (Full())
            return false;
        entries_[static_cast<std::size_t>(count_)] = e;
        lines_[static_cast<std::size_t>(count_)] = line;
        ++count_;
        return true;
    }

    // The line (from 1) of the loaded file entry i was read from; 0 when it
    // was not read from a file.
    std::uint32_t Line(std::size_t i) const { return lines_[i]; }
    void SetLine(std::size_t i, std::uint32_t line) { lines_[i] = line; }

    void Remove(std::size_t i) {
        const auto n = static_cast<std::size_t>(count_);
        if (i >= n)
            return;
        std::copy(entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  entries_.begin() + static_cast<std::ptrdiff_t>(n),
                  entries_.begin() + static_cast<std::ptrdiff_t>(i));
        std::copy(lines_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  lines_.begin() + static_cast<std::ptrdiff_t>(n),
                  lines_.begin() + static_cast<std::ptrdiff_t>(i));
        --count_;
    }

    void Clear() { count_ = 0; }

private:
    CountType count_ = 0;
    std::array<Entry, Room> entries_{};
    std::array<std::uint32_t, Room> lines_{};
};

}  // namespace zarnith
