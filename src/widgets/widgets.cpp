#include "widgets/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIconEngine>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <optional>

#include "widgets/accessibility.h"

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
  // Its name stays for the tests and the tools that find it; a reader skips it.
  auto* l = new SilentLabel(parent);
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

namespace {

// Watches a window for its first paint, runs the function after it, and goes.
class FirstPaint : public QObject {
  Q_OBJECT
 public:
  FirstPaint(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued: runs once the whole window, its children too, has been painted.
      QMetaObject::invokeMethod(this, "run", Qt::QueuedConnection);
    }
    return false;
  }
  Q_INVOKABLE void run() {
    then_();
    deleteLater();
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void afterFirstPaint(QWidget* window, std::function<void()> then) { new FirstPaint(window, std::move(then)); }

namespace {

// The base style's icon, asked for when the icon is first drawn or measured.
class DeferredIcon : public QIconEngine {
 public:
  DeferredIcon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}
  void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(p, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  bool isNull() override { return false; }  // asked before any drawing; the style has these icons
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  const QIcon& icon() {
    if (!loaded_) loaded_ = style_ ? style_->standardIcon(which_) : QIcon();
    return *loaded_;
  }
  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  std::optional<QIcon> loaded_;
};

}  // namespace

QIcon DiaryStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
      return QIcon(new DeferredIcon(baseStyle(), icon));
    case SP_MessageBoxInformation:
    case SP_MessageBoxWarning:
    case SP_MessageBoxCritical:
    case SP_MessageBoxQuestion:
    case SP_DialogOkButton:
      if (option) break;  // as boxes ask: nothing the answer depends on but the theme
      if (keptFor_ != QIcon::themeName()) {
        kept_.clear();
        keptFor_ = QIcon::themeName();
      }
      if (const auto it = kept_.find(icon); it != kept_.end()) return it->second;
      return kept_[icon] = QProxyStyle::standardIcon(icon, option, widget);
    default:
      break;
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

void useDiaryStyle(const QString& baseStyle) {
  auto* style = baseStyle.isEmpty() ? new DiaryStyle : new DiaryStyle(baseStyle);
  style->setParent(qApp);  // as QApplication::setStyle would make it
  QApplication::setStyle(style);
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

void QtMessages::prepare() const {
  const QStyle* style = parent_ ? parent_->style() : QApplication::style();
  for (const QStyle::StandardPixmap icon : {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion})
    style->standardIcon(icon, nullptr, parent_);
  // The OK button of show(); ask() gives its buttons no icons.
  if (style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, parent_))
    style->standardIcon(QStyle::SP_DialogOkButton, nullptr, parent_);
  // A box writes in the application's font, not the page's; the first line
  // laid out in it makes its font engines, those of the fallbacks too.
  QFontMetrics(QApplication::font("QMessageBox")).horizontalAdvance(QStringLiteral("累計 よく頑張りました ｴﾗｰ OK"));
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

#include "widgets.moc"
