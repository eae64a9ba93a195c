// The recovery file on Windows, on real files: what the Win32 calls guarantee
// (exclusive creation, no other writer, a replacement while open, the check
// that the file is still in place) and the writer's file on top of them.
#include "csvexport.h"
#include "disksync.h"
#include "framebuilder.h"
#include "privatefiles.h"
#include "recoveredrecording.h"
#include "recoveryfilewriter.h"
#include "samplestore.h"
#include "testclock.h"
#include "winfile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

namespace {

// An empty array stands for a file that could not be opened, so a comparison against expected
// contents then fails instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void record(model::SampleStore& store, int samples)
{
    for (int i = 0; i < samples; ++i) {
        const int k = store.count();
        store.appendSample(FrameBuilder()
                               .channels(0.5f + float(k), 20.25f, 12.345f * float(k), 0.38f)
                               .reading()
                               .channels);
    }
}

} // namespace

class TestWinFile : public QObject
{
    Q_OBJECT
private slots:
    void newFileIsNeverMadeOverAnother();
    void openFileHasNoOtherWriter();
    void fileWithANameElsewhereIsOnlyRead();
    void replacementWhileOpenKeepsTheWritesGoing();
    void movedFileIsNoLongerInPlace_data();
    void movedFileIsNoLongerInPlace();
    void writerKeepsEverySampleAndCarriesOn();
};

// createNew must refuse an existing file, report why, and leave its contents as they were.
void TestWinFile::newFileIsNeverMadeOverAnother()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));
    {
        QFile first;
        QString reason;
        QVERIFY2(output::winfile::createNew(first, path, &reason), qPrintable(reason));
        QCOMPARE(first.write("kept"), qint64(4));
    }
    // The first handle closed at the end of the block above, so this refusal comes from the file
    // existing, not from it being held open.
    QFile second;
    QString reason;
    QVERIFY(!output::winfile::createNew(second, path, &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(readAll(path), QByteArray("kept"));
}

void TestWinFile::openFileHasNoOtherWriter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));
    QFile held;
    QString reason;
    QVERIFY2(output::winfile::createNew(held, path, &reason), qPrintable(reason));
    QCOMPARE(held.write("line\r\n"), qint64(6));

    // While createNew's handle is open, neither a plain append open nor openExisting may get a
    // second writer on the file.
    QFile other(path);
    QVERIFY(!other.open(QIODevice::WriteOnly | QIODevice::Append));
    QFile again;
    QVERIFY(!output::winfile::openExisting(again, path, &reason));
    // Readers are welcome: a spreadsheet may look at the recording.
    QCOMPARE(readAll(path), QByteArray("line\r\n"));
}

// A hard link to a file of the user's elsewhere, put where the recovery file
// goes: it is read, never written.
void TestWinFile::fileWithANameElsewhereIsOnlyRead()
{
    QTemporaryDir dir;
    const QString users = dir.filePath(QStringLiteral("user.csv"));
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));
    {
        QFile file(users);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's\r\n");
    }
    // CreateHardLinkW takes the new name first and the existing file second, so the recovery path
    // becomes a second name for the user's file.
    QVERIFY(CreateHardLinkW(reinterpret_cast<const wchar_t*>(path.utf16()),
                            reinterpret_cast<const wchar_t*>(users.utf16()), nullptr));

    QFile file;
    QString reason;
    bool otherNames = false;
    // With the second argument true, a file with another name is refused as not regular and left
    // closed; with it false, the same file opens and otherNames reports the extra name.
    QCOMPARE(output::privatefiles::openRegular(path, true, file, &reason, &otherNames),
             output::privatefiles::OpenResult::notRegular);
    QVERIFY(!file.isOpen());
    QCOMPARE(output::privatefiles::openRegular(path, false, file, &reason, &otherNames),
             output::privatefiles::OpenResult::opened);
    QVERIFY(otherNames);
    QCOMPARE(file.readAll(), QByteArray("the user's\r\n"));
    file.close();

    // With its other name gone it is an ordinary file of the user's again.
    QVERIFY(QFile::remove(users));
    // With only one name left, the refusal above no longer applies and otherNames is cleared.
    QCOMPARE(output::privatefiles::openRegular(path, true, file, &reason, &otherNames),
             output::privatefiles::OpenResult::opened);
    QVERIFY(!otherNames);
}

void TestWinFile::replacementWhileOpenKeepsTheWritesGoing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));
    const QString temporary = path + QStringLiteral(".new");
    {
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older recording");
    }
    QFile file;
    QString reason;
    QVERIFY2(output::winfile::createNew(file, temporary, &reason), qPrintable(reason));
    QCOMPARE(file.write("header\r\n"), qint64(8));
    // The older file at path is replaced while the handle on the temporary file is still open, and
    // that handle keeps writing into the file now at path: 8 header bytes plus 5 row bytes give
    // the 13 bytes compared below.
    QVERIFY2(output::winfile::replace(temporary, path, &reason), qPrintable(reason));
    QVERIFY(!QFile::exists(temporary));
    QCOMPARE(file.write("1,2\r\n"), qint64(5));
    QVERIFY2(output::winfile::flush(file, &reason), qPrintable(reason));
    QVERIFY2(output::winfile::stillAt(file, path, &reason), qPrintable(reason));
    QCOMPARE(readAll(path), QByteArray("header\r\n1,2\r\n"));
}

// (A file deleted while open is not among the rows: Wine keeps its name
// until the last handle closes, where Windows marks it as deleted at once.)
void TestWinFile::movedFileIsNoLongerInPlace_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("moved away") << false;
    QTest::newRow("moved away, another file in its place") << true;
}

void TestWinFile::movedFileIsNoLongerInPlace()
{
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));
    QFile file;
    QString reason;
    QVERIFY2(output::winfile::createNew(file, path, &reason), qPrintable(reason));
    QVERIFY(output::winfile::stillAt(file, path, &reason));
    // replace is used here as a plain move, taking the open file away from path.
    QVERIFY(output::winfile::replace(path, dir.filePath(QStringLiteral("moved.csv")), &reason));
    if (replaced) {
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly));
        QCOMPARE(other.write("another"), qint64(7));
    }
    // Clearing first means the non-empty check below proves that stillAt itself gave a reason.
    reason.clear();
    QVERIFY(!output::winfile::stillAt(file, path, &reason));
    QVERIFY(!reason.isEmpty());
}

void TestWinFile::writerKeepsEverySampleAndCarriesOn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.csv"));
    {
        // A leftover .new file from an earlier run must not stop create from succeeding.
        QFile stale(path + QStringLiteral(".new"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left by a killed run");
    }
    TestClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();
    // These 3 samples exist before create, so the writer must write them too: with 2 more after,
    // samplesWritten is 5.
    record(store, 3);
    const output::OutputFormat format;
    output::SystemDiskSync disk;
    {
        // The writer lives only in this block, so it is destroyed before the file is read back.
        output::RecoveryFileWriter writer(store, format, disk);
        QSignalSpy lost(&writer, &output::RecoveryFileWriter::protectionLost);
        QVERIFY2(writer.create(path), qPrintable(writer.errorString()));
        record(store, 2);
        writer.catchUp();
        writer.syncIfDue();
        QVERIFY2(writer.isProtecting(), qPrintable(writer.errorString()));
        writer.flush(); // the writer thread has handed every line to the system
        QCOMPARE(writer.samplesWritten(), 5);
        QCOMPARE(lost.count(), 0);
    }
    const output::RecoveredRecording back = output::readRecoveryFile(path, format.codePage);
    QCOMPARE(back.samples.size(), std::size_t(5));

    // A fresh writer resumes the same file at the length the reader found usable and at 5 samples,
    // so one more recorded sample makes 6 on disk.
    output::RecoveryFileWriter writer(store, format, disk);
    QVERIFY2(writer.carryOn(path, back.usedLength, 5), qPrintable(writer.errorString()));
    record(store, 1);
    writer.catchUp();
    writer.close();
    QCOMPARE(output::readRecoveryFile(path, format.codePage).samples.size(), std::size_t(6));
}

QTEST_GUILESS_MAIN(TestWinFile)
#include "test_winfile.moc"
