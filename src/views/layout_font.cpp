#include "layout_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QStringList>

#include "assets/fonts.h"

namespace zenod {
namespace {

bool registerFaces()
{
    const auto faces = assets::layoutFontFiles();
    bool all = !faces.empty();
    for (const assets::EmbeddedFile& face : faces) {
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(face.bytes.data()),
                                                         qsizetype(face.bytes.size()));
        const int id = QFontDatabase::addApplicationFontFromData(bytes);
        if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(LayoutFontFamily))) {
            qWarning("The layout's font %.*s was not accepted by the font database", int(face.name.size()),
                     face.name.data());
            all = false;
        }
    }
    return all;
}

}  // namespace

bool loadLayoutFont()
{
    static const bool loaded = registerFaces();
    return loaded;
}

QString layoutFontFamily()
{
    loadLayoutFont();
    return QLatin1String(LayoutFontFamily);
}

}  // namespace zenod
