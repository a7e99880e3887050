#include "widgets/accessibility.h"

#include <QAccessible>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QDialog>
#include <optional>

namespace nuvelo::ui {

namespace {

// A colour block: an object a reader skips, as it would skip a picture without meaning.
class SilentAccessible : public QAccessibleWidget {
 public:
  explicit SilentAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = true;
    s.focusable = false;
    return s;
  }
  QString text(QAccessible::Text) const override { return {}; }
};

bool isSilent(const QAccessibleInterface* iface) { return iface && qobject_cast<SilentLabel*>(iface->object()); }

// Qt's interface for a plain widget or dialog, with the silent labels left out
// of its children: a reader walking the tree never meets them.
class SkippingAccessible : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;

  int childCount() const override {
    int count = 0;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) count += isSilent(QAccessibleWidget::child(i)) ? 0 : 1;
    return count;
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0) return nullptr;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* c = QAccessibleWidget::child(i);
      if (!isSilent(c) && index-- == 0) return c;
    }
    return nullptr;
  }
  // childAt (QAccessibleObject's) walks child(), so it skips them too.
  int indexOfChild(const QAccessibleInterface* c) const override {
    const int at = isSilent(c) ? -1 : QAccessibleWidget::indexOfChild(c);
    int silentBefore = 0;
    for (int i = 0; i < at; ++i) silentBefore += isSilent(QAccessibleWidget::child(i)) ? 1 : 0;
    return at < 0 ? -1 : at - silentBefore;
  }
};

// The role Qt gives a widget of a class of the program's own made straight
// from QWidget or QDialog, but a window for a QWidget window; none for any
// other class, whose interface Qt's own factory makes. Qt's own classes are
// left to it whichever factory is asked first (a QMessageBox is a QDialog).
std::optional<QAccessible::Role> plainRole(const QWidget* w) {
  if (!QByteArrayView(w->metaObject()->className()).startsWith("nuvelo::")) return std::nullopt;
  const QMetaObject* base = w->metaObject()->superClass();
  if (base == &QDialog::staticMetaObject) return QAccessible::Dialog;
  if (base != &QWidget::staticMetaObject) return std::nullopt;
  // Qt reads a window made from a plain QWidget as a client area ("filler"), not as a window.
  return w->isWindow() ? QAccessible::Window : QAccessible::Client;
}

QAccessibleInterface* diaryAccessible(const QString& key, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  // Asked once for each class up the chain: the object's own class decides.
  if (!w || key != QLatin1String(object->metaObject()->className())) return nullptr;
  if (qobject_cast<SilentLabel*>(w)) return new SilentAccessible(w);
  if (const auto* parts = dynamic_cast<const AccessibleParts*>(object)) return new PartedWidgetAccessible(w, *parts);
  if (const std::optional<QAccessible::Role> role = plainRole(w)) return new SkippingAccessible(w, *role);
  return nullptr;
}

void installDiaryAccessible() { QAccessible::installFactory(diaryAccessible); }

}  // namespace

// Every program that has the diary's widgets has an application, and Qt asks
// the factories only once there is one.
Q_COREAPP_STARTUP_FUNCTION(installDiaryAccessible)

SilentLabel::SilentLabel(QWidget* parent) : QLabel(parent) {}
SilentLabel::SilentLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {}

class AccessiblePart : public QAccessibleInterface {
 public:
  AccessiblePart(PartedWidgetAccessible* owner, int index) : owner_(owner), index_(index) {}

  bool isValid() const override { return owner_->isValid() && index_ < owner_->parts().partCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return owner_->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return owner_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? owner_->parts().partText(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = owner_->parts().partRect(index_);
    return {owner_->partedWidget()->mapToGlobal(r.topLeft()), r.size()};
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const QWidget* w = owner_->partedWidget();
    s.invisible = !w->isVisible();
    s.focusable = w->focusPolicy() != Qt::NoFocus;
    s.focused = w->hasFocus() && owner_->parts().cursorPart() == index_;
    s.selected = owner_->parts().cursorPart() == index_;
    s.selectable = s.focusable;
    return s;
  }
  int index() const { return index_; }

 private:
  PartedWidgetAccessible* owner_;
  int index_;
};

void announcePart(QWidget* widget, int index) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  QAccessibleInterface* part = iface ? iface->child(index) : nullptr;
  if (!part) return;
  QAccessibleEvent focus(part, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

PartedWidgetAccessible::PartedWidgetAccessible(QWidget* w, const AccessibleParts& parts)
    : QAccessibleWidget(w, QAccessible::Chart), parts_(parts) {}

PartedWidgetAccessible::~PartedWidgetAccessible() {
  for (const QAccessible::Id id : children_)
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

int PartedWidgetAccessible::childCount() const { return parts_.partCount(); }

QAccessibleInterface* PartedWidgetAccessible::child(int index) const {
  if (index < 0 || index >= parts_.partCount()) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  if (children_.size() <= i) children_.resize(i + 1, 0);
  // Qt's cache owns a registered interface until deleteAccessibleInterface (the destructor).
  if (children_[i] == 0) {
    auto* part = new AccessiblePart(const_cast<PartedWidgetAccessible*>(this), index);
    children_[i] = QAccessible::registerAccessibleInterface(part);  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
  }
  return QAccessible::accessibleInterface(children_[i]);
}

QAccessibleInterface* PartedWidgetAccessible::childAt(int x, int y) const {
  const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
  for (int i = 0; i < parts_.partCount(); ++i)
    if (parts_.partRect(i).contains(at)) return child(i);
  return nullptr;
}

int PartedWidgetAccessible::indexOfChild(const QAccessibleInterface* c) const {
  if (!c || c->parent() != this) return -1;
  const auto* part = static_cast<const AccessiblePart*>(c);
  return part->index() < parts_.partCount() ? part->index() : -1;
}

QAccessibleInterface* PartedWidgetAccessible::focusChild() const {
  const int cursor = parts_.cursorPart();
  return widget()->hasFocus() && cursor >= 0 ? child(cursor) : nullptr;
}

}  // namespace nuvelo::ui
