/*
 * Converts between QString and Windows-1251 bytes, with a new Qt converter for each call so that
 * no state carries over between texts.
 */
#include "text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zenod {

QString fromCp1251(const std::string& bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string toCp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace zenod
