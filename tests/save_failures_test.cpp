#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "fileio/FileAccess.h"
#include "tests/TestFiles.h"
#include "tests/ToolRunner.h"
#include "tests/WindowFixture.h"

// Saves onto disks that give out: the old file must survive whole and the
// user must learn where and why.

namespace zarnith::test {
namespace {

// Passes the first `room` bytes on to the file and then fails, as a disk does
// when it fills up in the middle of a save.
class FailAfter final : public QIODevice {
public:
    FailAfter(QIODevice& file, qint64 room) : file_(file), room_(room) {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 fits = std::min(length, room_);
        if (fits > 0 && file_.write(data, fits) != fits)
            return -1;
        room_ -= fits;
        if (fits < length) {
            setErrorString(QString::fromLocal8Bit(std::strerror(ENOSPC)));
            return fits > 0 ? fits : -1;
        }
        return length;
    }

private:
    QIODevice& file_;
    qint64 room_;
};

TEST(SaveFailures, AWriteThatFailsPartWayKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mission.ini"));
    WriteBytes(target, "the old scenario");
    const QByteArray scenario(5000, 'x');
    for (const qint64 room : {qint64{0}, qint64{1}, qint64{4096}, qint64{4999}}) {
        SCOPED_TRACE(room);
        const QString error =
            QString::fromStdString(WriteFileAtomically(target, scenario, [room](QIODevice& file) {
                                       return std::make_unique<FailAfter>(file, room);
                                   }).Error());
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(target))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << error.toStdString();
        EXPECT_EQ(FileBytes(target), QByteArray("the old scenario"));
        // No half-written temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("mission.ini")});
    }
    // With room enough the same path writes the whole file.
    EXPECT_EQ(QString::fromStdString(WriteFileAtomically(target, scenario,
                                                         [](QIODevice& file) {
                                                             return std::make_unique<FailAfter>(
                                                                 file, 5000);
                                                         })
                                         .Error()),
              QString());
    EXPECT_EQ(FileBytes(target), scenario);
}

// A small file system of its own, when the test may mount one (as the
// superuser, outside a container that forbids it).
class SmallDisk : public EditorFixture {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a file system needs the superuser";
        const QByteArray where = QFile::encodeName(dir.path());
        if (mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted)
            umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }

    // Writes filler until the file system has no room left.
    void fill() {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        ASSERT_NE(filler.error(), QFileDevice::NoError);
    }

    // Leaves room for part of the save only, so that the first write gets some
    // bytes out and the next one meets the full disk: QFile's writer had no
    // reason to give then ("Unknown error").
    void fillLeaving(qint64 room) {
        fill();
        QFile filler(dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.resize(filler.size() - room)) << filler.errorString().toStdString();
    }

    void remountReadOnly() {
        ASSERT_EQ(mount(nullptr, QFile::encodeName(dir.path()).constData(), nullptr,
                        MS_REMOUNT | MS_RDONLY, nullptr),
                  0)
            << std::strerror(errno);
    }

    QTemporaryDir dir;
    bool mounted = false;
};

TEST_F(SmallDisk, AFullOrReadOnlyDiskKeepsTheOldFileAndSaysWhy) {
    newScenario(QStringLiteral("4711"));
    // Enough for the file to need more than one block of the small disk.
    for (int i = 0; i < 400; ++i)
        model->Units.Append({0, 2, 256, static_cast<std::uint16_t>(i), 64, 3});
    const QString target = dir.filePath(QStringLiteral("mission.ini"));
    WriteBytes(target, "the old scenario");

    struct Case {
        const char* name;
        std::function<void()> breakDisk;
        QString reason;
    };
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    ASSERT_EQ(noSpace, QStringLiteral("No space left on device"));
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("source.ini"));
    prompter.SaveNames.push_back(source);
    click(find<QPushButton>("SavePC"));
    // Both formats write more than the room the nearly full disk leaves.
    ASSERT_GT(QFileInfo(source).size(), 4096);
    const Case cases[] = {
        {"nearly full", [this] { fillLeaving(4096); }, noSpace},
        {"full", [this] { fill(); }, noSpace},
        {"read-only", [this] { remountReadOnly(); }, QStringLiteral("is not writable")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.breakDisk());
        for (QPushButton* save : {find<QPushButton>("SavePC"), find<QPushButton>("SaveAMIGA")}) {
            prompter.Messages.clear();
            prompter.SaveNames.push_back(target);
            prompter.Answers.push_back(true);
            click(save);
            ASSERT_EQ(prompter.Messages.size(), 1u);
            const QString& text = prompter.Messages[0].Text;
            EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error"));
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(target))) << text.toStdString();
            EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
            EXPECT_EQ(FileBytes(target), QByteArray("the old scenario"));
        }
        // The command-line tool writes through the same save.
        const ToolRun run = Tool({QStringLiteral("convert"), source, target,
                                  QStringLiteral("--to=pc"), QStringLiteral("--force")});
        EXPECT_EQ(run.Exit, 1);
        EXPECT_TRUE(run.Err.contains(QDir::toNativeSeparators(target))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(c.reason)) << run.Err.toStdString();
        EXPECT_EQ(FileBytes(target), QByteArray("the old scenario"));
    }
    EXPECT_FALSE(QDir(dir.path())
                     .entryList(QDir::Files | QDir::Hidden)
                     .filter(QStringLiteral("mission.ini."))
                     .size());
}

}  // namespace
}  // namespace zarnith::test
