#pragma once
// The font the fixed layout is drawn for: Liberation Sans, metric-compatible
// with Arial, compiled into the programs (assets/fonts.h) and registered with
// Qt's font database, so that captions, fields, clocks, the report and the
// diagram have the same widths on every platform, and text renders where the
// system offers no font at all (Qt's offscreen platform on Windows, a wine
// prefix without Windows fonts).

#include <QString>

namespace zenod {

// The family every fixed-layout font names.
inline constexpr char LayoutFontFamily[] = "Liberation Sans";

// Registers the embedded faces with QFontDatabase once per process (a
// QGuiApplication must exist); later calls only return the first result.
// True when every face was accepted.
bool loadLayoutFont();

// The family for a QFont of the fixed layout, the faces loaded first.
QString layoutFontFamily();

}  // namespace zenod
