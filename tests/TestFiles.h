#pragma once

// Reading and writing whole files in the tests that go through real files.

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <string_view>

namespace zarnith::test {

// The whole file, or nothing when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file with the bytes; the test fails when they are not all written.
inline void WriteBytes(const QString& path, std::string_view bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qsizetype>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

}  // namespace zarnith::test
