#include "widgets/widgets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace nuvelo::ui {

int twips(int t) {
  double dpi = 96.0;
  if (const QScreen* s = QGuiApplication::primaryScreen()) dpi = s->logicalDotsPerInch();
  return static_cast<int>(std::lround(t * dpi / 1440.0));
}

QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twips(left), twips(top), twips(width), twips(height));
}

QString diaryFontFamily() {
  static const QString family = [] {
    const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& want : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                                QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")}) {
      if (families.contains(want)) return want;
    }
    for (const QString& f : families)
      if (QFontDatabase::isFixedPitch(f)) return f;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  }();
  return family;
}

QFont diaryFont(double pointSize, bool bold) {
  QFont f(diaryFontFamily());
  f.setPointSizeF(pointSize);
  f.setBold(bold);
  f.setStyleHint(QFont::TypeWriter);
#ifdef _WIN32
  // GDI gives a fixed-pitch Japanese font full-width characters exactly twice
  // the half-width ones, whole pixels: at 11 pixels 12 and 6, which cuts a day
  // line's 16-character note. Without horizontal hinting Qt measures through
  // DirectWrite, at the font's own widths (11 and 5.5), as elsewhere.
  f.setHintingPreference(QFont::PreferVerticalHinting);
#endif
  return f;
}

QString toQString(std::u32string_view text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::u32string fromQString(const QString& text) {
  const QList<uint> ucs4 = text.toUcs4();
  return std::u32string(ucs4.begin(), ucs4.end());
}

void name(QWidget* w, const QString& objectName, const QString& accessibleText) {
  w->setObjectName(objectName);
  w->setAccessibleName(accessibleText.isEmpty() ? objectName : accessibleText);
}

QLabel* colourBlock(QWidget* parent, const QString& objectName, const QColor& colour, const QRect& geometry,
                    const QString& accessibleText) {
  auto* l = new QLabel(parent);
  name(l, objectName, accessibleText);
  l->setGeometry(geometry);
  l->setFrameShape(QFrame::Box);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(p);
  return l;
}

QWidget* ruleLine(QWidget* parent, const QString& objectName, const QColor& colour, int x1, int x2, int y,
                  int pixelWidth) {
  auto* w = new QWidget(parent);
  name(w, objectName, objectName);
  w->setGeometry(twips(x1), twips(y), twips(x2) - twips(x1), pixelWidth);
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
  return w;
}

QIcon programIcon() {
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  const QColor colours[] = {kBlue, kYellow, kRed};
  for (int i = 0; i < 3; ++i) {
    const QRect block(i * 16, 4, 16, 40);
    p.fillRect(block, colours[i]);
    p.setPen(Qt::black);
    p.drawRect(block.adjusted(0, 0, -1, -1));
  }
  return QIcon(pm);
}

void QtMessages::show(MessageKind kind, const std::u32string& text) {
  if (beforeShow_) beforeShow_();
  QMessageBox box(parent_);
  switch (kind) {
    case MessageKind::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageKind::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageKind::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageKind::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  box.setWindowTitle(toQString(messageTitle(kind)));
  box.setText(toQString(text));
  box.setAccessibleName(box.text());
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

std::size_t QtMessages::ask(const std::u32string& text, const std::vector<std::u32string>& buttons) {
  if (beforeShow_) beforeShow_();
  QMessageBox box(parent_);
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(toQString(messageTitle(MessageKind::Information)));
  box.setText(toQString(text));
  box.setAccessibleName(box.text());
  std::vector<QPushButton*> shown;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const QString caption = toQString(buttons[i]);
    // The last button changes nothing: it is also what Esc and the close box choose.
    // One role for the others keeps them in the order given on every platform.
    const bool last = i + 1 == buttons.size();
    QPushButton* b = box.addButton(caption, last ? QMessageBox::RejectRole : QMessageBox::ActionRole);
    b->setObjectName(QStringLiteral("answer%1").arg(i));
    b->setAccessibleName(caption);
    if (last) box.setEscapeButton(b);
    if (i == 0) box.setDefaultButton(b);
    shown.push_back(b);
  }
  box.exec();
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (box.clickedButton() == shown[i]) return i;
  return buttons.empty() ? 0 : buttons.size() - 1;
}

}  // namespace nuvelo::ui
