#pragma once
// What every dialog that mirrors a headless form needs: the character a key types as the forms'
// key filters take it, the text a paste put in, and the enabled, shown, tool-tip and background
// state of a control copied onto its widget.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "app/form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pelkano {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

inline QColor ColourOf(Colour c) { return QColor(QRgb(c)); }

// font at the size a setting gives; a size of 0 or less keeps the font's own.
QFont SizedFont(QFont font, int pointSize);

// The character a key types, as the forms' key filters take it; empty for a key that types
// none (navigation and editing keys pass untouched).
std::string TypedCharacter(const QKeyEvent& event);

// The part of after that is not in before: what a paste or a drop put in; *at is where.
QString InsertedText(const QString& before, const QString& after, int* at);

// Enabled, shown and tool tip, each written only when it differs.
void MirrorState(QWidget* w, const ControlState& s);

// The white or button-face background of a box (the base) or a list (its face and entries).
void MirrorBackground(QWidget* w, Background background, bool list);

// A control's whole state onto its widget, with the widget's signals blocked, each property
// written only when it differs (an equal text keeps the cursor where the user types).
void MirrorBox(QLineEdit* w, const TextControl& c);
// A box's doubt (TextControl::warning) as a warning mark at its end, the doubt as the mark's
// tool tip; the mark is hidden while there is none. WarningMark: null before the first doubt.
inline constexpr const char* kWarningMarkName = "warningMark";
void MirrorWarning(QLineEdit* w, const std::string& warning);
QAction* WarningMark(const QLineEdit* w);
void MirrorList(QComboBox* w, const ListControl& c);
void MirrorCheck(QCheckBox* w, const CheckControl& c);
void MirrorButton(QPushButton* w, const ButtonControl& c);
// The caption, the text colour and, for viewBackground, the tool view's grey behind it.
void MirrorLabel(QLabel* w, const LabelControl& c);

}  // namespace pelkano
