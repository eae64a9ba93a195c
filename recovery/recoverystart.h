#pragma once

#include "outputformat.h"

#include <QDateTime>
#include <QString>

#include <functional>

class MessageSink;
class YesNoQuestion;

namespace model {
class SampleStore;
}

// What start-up does with the recovery file in one slot that this program
// holds locked. A recording left there is offered back with a question; Yes
// restores its samples into the store exactly as they were, No keeps the
// file aside under its date and says where. A file of another kind, or one
// that cannot be read, is left as it is with a message. The plan says how the
// recovery file of this run is written. Only a file with no other name (no
// hard link) is carried on.
class RecoveryStart
{
public:
    enum class Next {
        create,  // write a new recovery file at the path, holding what the store holds
        carryOn, // the file's first length bytes hold the store's samples: append after them
        skip,    // the file at the path stays as it is; write the recovery file elsewhere
    };
    struct Plan
    {
        Plan() = default;
        Plan(Next then, bool given = false, qint64 bytes = 0, int count = 0)
            : next(then), recovered(given), length(bytes), samples(count)
        {
        }

        Next next = Next::create;
        bool recovered = false; // the store now holds the recording
        qint64 length = 0;      // carryOn: bytes of whole lines to keep
        int samples = 0;        // carryOn: the samples in them
        // further: the file the recording was kept aside as, when the user
        // asked to see it; unanswered: the file stays for the next start.
        QString toShow;
        bool unanswered = false;
    };

    // How a recording is offered: to be given back into the store, or, once
    // one was, as a further one that cannot join it. A further recording is
    // kept aside under its date whatever the answer, so that its slot is free
    // and nothing asks about it again; Yes asks to see it (the plan's toShow).
    enum class Offer { giveBack, further };

    // format is this run's: a recovery file in another edition or code page is
    // rewritten rather than carried on. terminating tells whether a signal is
    // ending the program; its answer counts once the question has returned.
    RecoveryStart(model::SampleStore& store, YesNoQuestion& questions, MessageSink& messages,
                  const output::OutputFormat& format, std::function<bool()> terminating);

    // Looks at the file at path; precondition: the store is empty when the
    // recording is offered to be given back.
    // notInPlace, when given, says why a recording there cannot be carried on
    // in its file (it is locked by another computer's program, its folder
    // cannot be written, its lock cannot be read): it is still offered, with
    // that reason, and Yes leaves the file as it is (the plan is skip); No
    // keeps it aside as for any recording, so that it is asked about no more.
    // A file with other names too (hard links) is offered the same way.
    Plan run(const QString& path, const QString& notInPlace = QString(),
             Offer offer = Offer::giveBack);

    // The name a recording that is kept aside gets, in the folder of path:
    // "recording-2010-12-24-103015.csv" from the time it was begun, with
    // "-2", "-3" ... added while that name is taken (by anything, a dangling
    // link too). Built from the time alone, so nothing read from the file can
    // change the folder.
    static QString keptPath(const QString& path, const QDateTime& begun);

private:
    // Renames the file at path to its kept name, made from begun (else from
    // the file's time); nothing at that name is replaced or followed. Empty
    // when that failed, with the system's reason in reason.
    QString keepAside(const QString& path, const QDateTime& begun, QString* reason) const;

    model::SampleStore& m_store;
    YesNoQuestion& m_questions;
    MessageSink& m_messages;
    const output::OutputFormat m_format;
    std::function<bool()> m_terminating;
};
