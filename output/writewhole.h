#pragma once

#include <QByteArrayView>
#include <QFileDevice>

namespace output {

// Writes bytes whole, the rest again after a short write. false when a write
// fails; the file's errorString() then says why (a short write carries no
// reason, the retry of the rest fails with one).
inline bool writeWhole(QFileDevice& file, QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 written = file.write(bytes.data() + at, bytes.size() - at);
        if (written <= 0)
            return false;
        at += qsizetype(written);
    }
    return true;
}

} // namespace output
