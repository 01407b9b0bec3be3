#pragma once

#include <QImage>
#include <QRect>

namespace zenod::testing {

// True when `region` of `picture` appears unchanged in `canvas` with the
// picture's top-left corner at `at`.
inline bool showsPicture(const QImage& canvas, QPoint at, const QImage& picture, QRect region)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (canvas.pixelColor(at.x() + x, at.y() + y).rgb() != picture.pixelColor(x, y).rgb())
                return false;
    return true;
}

inline bool showsPicture(const QImage& canvas, QPoint at, const QImage& picture)
{
    return showsPicture(canvas, at, picture, picture.rect());
}

inline QRgb rgbAt(const QImage& image, int x, int y) { return image.pixelColor(x, y).rgb(); }

}  // namespace zenod::testing
