/*
 * Decides at start what becomes of a recovery file left from an earlier run and returns that as a
 * plan. run reads the file, reports unreadable or foreign files and skips them, asks the user
 * whether to restore the samples, and either restores them into the store or renames the file
 * aside. keepAside and keptPath pick a free name next to the file and rename it, so a kept
 * recording is never overwritten by the next one.
 */
#include "recoverystart.h"

#include "messageboxsink.h"
#include "recoveredrecording.h"
#include "recoverylog.h"
#include "samplestore.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using output::RecoveredRecording;

} // namespace

// terminating may be empty; run then never treats the answer as cut short by a shutdown.
RecoveryStart::RecoveryStart(model::SampleStore& store, YesNoQuestion& questions,
                             MessageSink& messages, const output::OutputFormat& format,
                             std::function<bool()> terminating)
    : m_store(store), m_questions(questions), m_messages(messages), m_format(format),
      m_terminating(std::move(terminating))
{
}

RecoveryStart::Plan RecoveryStart::run(const QString& path)
{
    const auto text = [this](lang::TextId id) { return lang::text(id, m_format.edition); };
    const QString shown = QDir::toNativeSeparators(path);
    const QString title = text(lang::TXT_MSG_TITLE);
    const RecoveredRecording found = output::readRecoveryFile(path, m_format.codePage);
    switch (found.kind) {
    case RecoveredRecording::Kind::missing:
        // No recovery file: an empty plan, and nothing is said.
        return {};
    case RecoveredRecording::Kind::unreadable:
        m_messages.showMessage(title, text(lang::TXT_RECOVERY_UNREADABLE).arg(shown, found.error));
        return {Next::skip};
    case RecoveredRecording::Kind::otherKind:
        m_messages.showMessage(title, text(lang::TXT_RECOVERY_OTHER_KIND).arg(shown));
        return {Next::skip};
    case RecoveredRecording::Kind::recording:
        break;
    }
    const int count = int(found.samples.size());
    // Zero samples with lines left out means the lines present could not be read as samples, so
    // the file is reported like one of another kind and left alone.
    if (count == 0) {
        // Only a header, or a header torn by a crash: nothing to give back.
        if (!found.linesLeftOut)
            return {};
        m_messages.showMessage(title, text(lang::TXT_RECOVERY_OTHER_KIND).arg(shown));
        return {Next::skip};
    }

    const output::RecoveredSample& first = found.samples.front();
    const bool recover = m_questions.askYesNo(
        title,
        text(lang::TXT_RECOVERY_QUESTION).arg(QString::number(count), first.date, first.time));
    // The question was closed by a signal that ends the program: the file
    // stays for the next start, whatever the box returned.
    if (m_terminating && m_terminating())
        return {Next::skip};

    QString reason;
    // Declining keeps the file under a new name; if the rename fails the file stays where it is
    // and the plan skips it, so it is offered again.
    if (!recover) {
        const QString kept = keepAside(path, &reason);
        if (kept.isEmpty()) {
            m_messages.showMessage(title, text(lang::TXT_RECOVERY_NOT_RENAMED).arg(shown, reason));
            return {Next::skip};
        }
        m_messages.showMessage(title,
                               text(lang::TXT_RECOVERY_KEPT).arg(QDir::toNativeSeparators(kept)));
        return {};
    }

    // Samples are restored in file order, with the dates and times as their texts.
    for (const output::RecoveredSample& sample : found.samples)
        m_store.restoreSample(sample.value, sample.date, sample.time);

    // Some lines were left out: the samples are kept, but the whole file is renamed aside and a
    // new file is to be made, so no unread lines are lost.
    if (found.linesLeftOut) {
        // Lines the reader could not take stay with the whole file.
        const QString kept = keepAside(path, &reason);
        if (kept.isEmpty()) {
            m_messages.showMessage(title, text(lang::TXT_RECOVERY_NOT_RENAMED).arg(shown, reason));
            return {Next::skip, true};
        }
        m_messages.showMessage(title,
                               text(lang::TXT_RECOVERY_PARTLY_READ)
                                   .arg(QString::number(count), QDir::toNativeSeparators(kept)));
        return {Next::create, true};
    }
    // A file written in another edition or code page is not continued; a new one is to be made in
    // the current format.
    if (found.edition != m_format.edition || found.codePage != m_format.codePage)
        return {Next::create, true};
    // Only here does the plan carry the used length and the sample count, so the existing file can
    // be carried on.
    return {Next::carryOn, true, found.usedLength, count};
}

// The name is the stem plus .csv; while that name exists, the suffixes -2, -3 and so on are tried,
// so with two clashes the result ends in -3.csv.
QString RecoveryStart::keptPath(const QString& path, const QDateTime& begun)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString stem =
        QStringLiteral("recording-") + begun.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = stem + QStringLiteral(".csv");
    for (int n = 2; folder.exists(name); ++n)
        name = stem + QStringLiteral("-%1.csv").arg(n);
    return folder.filePath(name);
}

QString RecoveryStart::keepAside(const QString& path, QString* reason) const
{
    const QFileInfo info(path);
    // Not every file system records a birth time; the last change stands in when it is invalid.
    QDateTime begun = info.birthTime();
    if (!begun.isValid())
        begun = info.lastModified();
    const QString kept = keptPath(path, begun);
    QFile file(path);
    // On failure reason gets the file's error text and an empty path is returned; reason must then
    // point somewhere.
    if (!file.rename(kept)) {
        *reason = file.errorString();
        return QString();
    }
    qCInfo(lcRecovery) << "the recording in" << path << "is kept as" << kept;
    return kept;
}
