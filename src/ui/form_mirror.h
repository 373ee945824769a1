#pragma once
// What every dialog that mirrors a headless form needs: the character a key types as the forms'
// key filters take it, the text a paste put in, and the enabled, shown, tool-tip and background
// state of a control copied onto its widget.

#include <QColor>
#include <QString>
#include <string>

#include "editor/form.h"

class QKeyEvent;
class QWidget;

namespace pelkano {

inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

inline QColor ColourOf(Colour c) {
  return QColor(QRgb(c));
}

// The character a key types, as the forms' key filters take it; empty for a key that types
// none (navigation and editing keys pass untouched).
std::string TypedCharacter(const QKeyEvent& event);

// The part of after that is not in before: what a paste or a drop put in; *at is where.
QString InsertedText(const QString& before, const QString& after, int* at);

// Enabled, shown and tool tip, each written only when it differs.
void MirrorState(QWidget* w, const ControlState& s);

// The white or button-face background of a box (the base) or a list (its face and entries).
void MirrorBackground(QWidget* w, Background background, bool list);

}  // namespace pelkano
