/*
 * Decides at start what becomes of a recovery file left by an earlier run. run() reads the file,
 * asks whether to give the recording back, restores its samples into the store on yes, and returns
 * a Plan: skip, create a new file, or carry this one on. Files that are neither written nor
 * carried on are renamed aside in the same folder under the recording's start time, through
 * keepAside() and keptPath().
 */
#include "recoverystart.h"

#include "datereading.h"
#include "messagesink.h"
#include "privatefiles.h"
#include "recoveredrecording.h"
#include "recoverylog.h"
#include "samplestore.h"
#include "texts.h"
#include "yesnoquestion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using output::RecoveredRecording;

// exists() follows links, so a dangling link looks absent; isSymLink() counts it as a taken name
// too.
bool takenName(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

RecoveryStart::RecoveryStart(model::SampleStore& store, YesNoQuestion& questions,
                             MessageSink& messages, const output::OutputFormat& format,
                             std::function<bool()> terminating)
    : m_store(store), m_questions(questions), m_messages(messages), m_format(format),
      m_terminating(std::move(terminating))
{
}

RecoveryStart::Plan RecoveryStart::run(const QString& path, const QString& notInPlace,
                                        Offer offer)
{
    const auto text = [this](lang::TextId id) { return lang::text(id, m_format.edition); };
    const QString shown = QDir::toNativeSeparators(path);
    const QString title = text(lang::TXT_MSG_TITLE);
    const RecoveredRecording found = output::readRecoveryFile(path, m_format.codePage);
    // A file with other names too may be a file of the user's elsewhere: it
    // is read, never written.
    const QString why = notInPlace.isEmpty() && found.otherNames
                            ? text(lang::TXT_RECOVERY_OTHER_NAMES)
                            : notInPlace;
    // why is the caller's notInPlace reason if given, else the other-names text; empty means the
    // file may be written.
    const bool inPlace = why.isEmpty();
    switch (found.kind) {
    case RecoveredRecording::Kind::missing:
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
    if (count == 0) {
        // Only a header, or a header torn by a crash: nothing to give back.
        if (!found.linesLeftOut)
            return {};
        // Lines were there but none could be read, so the file is treated as one of another kind.
        m_messages.showMessage(title, text(lang::TXT_RECOVERY_OTHER_KIND).arg(shown));
        return {Next::skip};
    }

    const output::RecoveredSample& first = found.samples.front();
    const bool further = offer == Offer::further;
    QString question =
        lang::countedText(further ? lang::TXT_RECOVERY_FURTHER : lang::TXT_RECOVERY_QUESTION,
                          further ? lang::TXT_RECOVERY_FURTHER_ONE
                                  : lang::TXT_RECOVERY_QUESTION_ONE,
                          count, m_format.edition)
            .arg(QString::number(count), first.date, first.time);
    if (found.linesLeftOut)
        question += QLatin1Char('\n') + lang::countedText(lang::TXT_RECOVERY_LINES_LEFT_OUT,
                                                          lang::TXT_RECOVERY_LINES_LEFT_OUT_ONE,
                                                          found.linesLeftOutCount, m_format.edition)
                                            .arg(found.linesLeftOutCount);
    if (!inPlace)
        question += QLatin1Char('\n') + why;
    const YesNoQuestion::Answer answer = m_questions.askYesNo(title, question);
    // The question was closed by a signal that ends the program, or without an
    // answer: the file stays as it is for the next start.
    if ((m_terminating && m_terminating()) || answer == YesNoQuestion::Answer::notNow) {
        Plan stays{Next::skip};
        stays.unanswered = true;
        return stays;
    }
    const bool recover = answer == YesNoQuestion::Answer::yes;

    const QDateTime begun = model::localDateTimeOf(first.date, first.time);
    QString reason;
    // No, or any answer to a further recording, settles the recording
    // wherever it is: kept aside under its date, as it is; a rename changes
    // no file's bytes.
    if (!recover || further) {
        const QString kept = keepAside(path, begun, &reason);
        if (kept.isEmpty()) {
            m_messages.showMessage(title, text(lang::TXT_RECOVERY_NOT_RENAMED).arg(shown, reason));
            return {Next::skip};
        }
        if (!recover)
            m_messages.showMessage(
                title, text(lang::TXT_RECOVERY_KEPT).arg(QDir::toNativeSeparators(kept)));
        // On yes to a further recording the result is skip, with toShow set to the kept path. On
        // no to the first recording the result is create, since the old file is now aside.
        Plan settled{further ? Next::skip : Next::create};
        if (recover)
            settled.toShow = kept;
        return settled;
    }

    if (!inPlace) {
        for (const output::RecoveredSample& sample : found.samples)
            m_store.restoreSample(sample.value, sample.date, sample.time);
        qCInfo(lcRecovery) << "the recording in" << path
                           << "was given back; the file stays as it is:" << why;
        // The file stays untouched: the samples are restored but no recovery file follows, and the
        // true field records that the store now holds them.
        return {Next::skip, true};
    }

    for (const output::RecoveredSample& sample : found.samples)
        m_store.restoreSample(sample.value, sample.date, sample.time);

    if (found.linesLeftOut) {
        // Lines the reader could not take stay with the whole file.
        const QString kept = keepAside(path, begun, &reason);
        if (kept.isEmpty()) {
            m_messages.showMessage(title, text(lang::TXT_RECOVERY_NOT_RENAMED).arg(shown, reason));
            // The samples are already in the store, so true is returned even though the file could
            // not be moved.
            return {Next::skip, true};
        }
        m_messages.showMessage(
            title, lang::countedText(lang::TXT_RECOVERY_PARTLY_READ,
                                     lang::TXT_RECOVERY_PARTLY_READ_ONE, count, m_format.edition)
                       .arg(QString::number(count), QDir::toNativeSeparators(kept)));
        // A new file will hold the restored samples, while the kept file holds the unread lines.
        return {Next::create, true};
    }
    // Lines in another edition or code page cannot be appended to, so a new file is written from
    // the store.
    if (found.edition != m_format.edition || found.codePage != m_format.codePage)
        return {Next::create, true};
    // Otherwise the file is carried on: its first usedLength bytes hold the count samples just
    // restored.
    return {Next::carryOn, true, found.usedLength, count};
}

QString RecoveryStart::keptPath(const QString& path, const QDateTime& begun)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString stem =
        QStringLiteral("recording-") + begun.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = stem + QStringLiteral(".csv");
    // Names go stem.csv, then stem-2.csv, stem-3.csv and so on, until takenName finds one free.
    for (int n = 2; takenName(folder.filePath(name)); ++n)
        name = stem + QStringLiteral("-%1.csv").arg(n);
    return folder.filePath(name);
}

QString RecoveryStart::keepAside(const QString& path, const QDateTime& begun, QString* reason) const
{
    QDateTime named = begun;
    // An invalid start time falls back to the file's last modification time.
    if (!named.isValid())
        named = QFileInfo(path).lastModified();
    // A name taken between the look and the rename is passed over too.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString kept = keptPath(path, named);
        bool taken = false;
        // When renameNew reports the name taken, the loop builds a fresh name; any other failure
        // ends at once, with reason set.
        if (output::privatefiles::renameNew(path, kept, &taken, reason)) {
            qCInfo(lcRecovery) << "the recording in" << path << "is kept as" << kept;
            return kept;
        }
        if (!taken)
            return QString();
    }
    // After 100 attempts that all found the name taken, nothing is kept aside.
    return QString();
}
