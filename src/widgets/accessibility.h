#pragma once
// What a screen reader is given beyond Qt's own: the diary's windows as
// windows, the emblem's colour blocks left out, and charts whose parts (a day,
// a month) are objects of their own. UI Automation on Windows reads the same
// interfaces as AT-SPI does on Linux.

#include <QAccessibleWidget>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace nuvelo::ui {

// A widget drawn in parts that a reader walks one by one.
class AccessibleParts {
 public:
  virtual ~AccessibleParts() = default;
  virtual int partCount() const = 0;
  // In the widget's own coordinates.
  virtual QRect partRect(int index) const = 0;
  virtual QString partText(int index) const = 0;
  // The part under the widget's cursor, or -1.
  virtual int cursorPart() const { return -1; }
};

// A label a reader skips: a block of colour, or a caption another object
// already reads. Its own class, so that its interface is the silent one from
// the first question on. Its parent leaves it out of its children when the
// parent is of a class of the program's own made straight from QWidget or
// QDialog (a ClientArea, the dialogs): Qt's interfaces list every child.
// Made out of line, beside the interfaces' factory, so that whatever links
// one links the factory too.
class SilentLabel : public QLabel {
  Q_OBJECT
 public:
  explicit SilentLabel(QWidget* parent);
  SilentLabel(const QString& text, QWidget* parent);
};

// A plain area that holds silent labels: read as Qt reads a QWidget (a client
// area), less those labels.
class ClientArea : public QWidget {
  Q_OBJECT
 public:
  explicit ClientArea(QWidget* parent);
};

// Tells a reader that the cursor of `widget` (an AccessibleParts) moved to `index`.
void announcePart(QWidget* widget, int index);

class AccessiblePart;

// The interface of a widget with parts: a chart with one child a part.
class PartedWidgetAccessible : public QAccessibleWidget {
 public:
  PartedWidgetAccessible(QWidget* w, const AccessibleParts& parts);
  ~PartedWidgetAccessible() override;
  PartedWidgetAccessible(const PartedWidgetAccessible&) = delete;
  PartedWidgetAccessible& operator=(const PartedWidgetAccessible&) = delete;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* focusChild() const override;

  const AccessibleParts& parts() const { return parts_; }
  QWidget* partedWidget() const { return widget(); }

 private:
  const AccessibleParts& parts_;
  // Made when first asked for; the bridge keeps their ids until this interface goes.
  mutable std::vector<QAccessible::Id> children_;
};

}  // namespace nuvelo::ui
