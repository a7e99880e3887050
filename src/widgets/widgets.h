#pragma once
// What every window of the diary shares: twips, the fixed-pitch Japanese font,
// text conversion at the widget boundary, message boxes, the colour emblem.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QProxyStyle>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "report/messages.h"

namespace nuvelo::ui {

// Twips (1/1440 inch) to pixels at the screen's logical dpi (15 twips a pixel at 96 dpi).
int twips(int t);
QRect twipsRect(int left, int top, int width, int height);

// "ＭＳ ゴシック" when installed, else IPAGothic, else another fixed-pitch
// Japanese font; chosen once for the whole program.
QString diaryFontFamily();
// That font at `pointSize`; on Windows measured at the font's own character
// widths, not GDI's whole-pixel ones.
QFont diaryFont(double pointSize, bool bold = false);

QString toQString(std::u32string_view text);
std::u32string fromQString(const QString& text);

// Sets the object name, accessible name and tooltip a widget is found by.
void name(QWidget* w, const QString& objectName, const QString& accessibleText);

// A bordered label with a solid background and no text (the emblem blocks, the tags).
QLabel* colourBlock(QWidget* parent, const QString& objectName, const QColor& colour, const QRect& geometry,
                    const QString& accessibleText);

// A horizontal line of the raised rule.
QWidget* ruleLine(QWidget* parent, const QString& objectName, const QColor& colour, int x1, int x2, int y,
                  int pixelWidth);

// Message boxes: one OK button, the icon by kind, the title by messageTitle().
class QtMessages : public Messages {
 public:
  explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  // Runs before each box opens: the main window redraws, so a box shown in the
  // middle of a handler (the encouragement after a recording) has the changed
  // page behind it.
  void setBeforeShow(std::function<void()> beforeShow) { beforeShow_ = std::move(beforeShow); }
  void show(MessageKind kind, const std::u32string& text) override;
  std::size_t ask(const std::u32string& text, const std::vector<std::u32string>& buttons) override;
  // Loads what the first box of a run would otherwise load while the user
  // waits: every icon a box shows (DiaryStyle keeps them; searching an icon
  // theme takes milliseconds), and the font of a box's text with the fonts
  // that stand in for the Japanese characters it lacks.
  void prepare() const;

 private:
  QWidget* parent_;
  std::function<void()> beforeShow_;
};

// Runs `then` once, just after `window` has been painted for the first time.
void afterFirstPaint(QWidget* window, std::function<void()> then);

// The program's style: the platform's own, except for two costs of icons.
// The arrows of a menu bar's or tool bar's extension button are read from
// their image files only when first drawn: every menu bar makes that button,
// hidden unless its menus overflow (never, in a window of fixed size), and
// reading the arrow at once loads every image format plugin there is. And the
// icons of message boxes and their buttons are asked of the platform's style
// once for each icon theme and kept: an icon theme that lacks one is searched
// through again at every request, some milliseconds for each box.
class DiaryStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  mutable std::map<StandardPixmap, QIcon> kept_;
  mutable QString keptFor_;  // the icon theme they were asked in
};

// Makes DiaryStyle the application's style, before any window exists: over
// the style of that key, or the platform's own when none is given.
void useDiaryStyle(const QString& baseStyle = {});

// The program icon: the emblem's three blocks, blue, yellow and red.
QIcon programIcon();

inline const QColor kBlue{0, 0, 255};
inline const QColor kYellow{255, 255, 0};
inline const QColor kRed{255, 0, 0};

}  // namespace nuvelo::ui
