#include "core/data/PartFiles.h"

#include <QCryptographicHash>
#include <QFile>

QString PartFileStem(const QString& fileName)
{
    // A stem of at most 64 bytes leaves room for a host name (64 bytes), a
    // process id, a suffix and a journal's ending within 255.
    constexpr qsizetype WholeBytes = 64, CutBytes = 48;
    const QByteArray encoded = QFile::encodeName(fileName);
    if (encoded.size() <= WholeBytes)
        return fileName;
    QString cut;
    qsizetype bytes = 0;
    for (const uint c : fileName.toUcs4()) {
        const char32_t one = char32_t(c);
        const QString next = QString::fromUcs4(&one, 1);
        bytes += QFile::encodeName(next).size();
        if (bytes > CutBytes)
            break;
        cut += next;
    }
    return cut + u'~'
        + QString::fromLatin1(QCryptographicHash::hash(encoded, QCryptographicHash::Sha256).toHex().left(12));
}
