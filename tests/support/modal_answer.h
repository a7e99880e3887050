#pragma once
// Window tests: answering a modal dialog or message box from inside its own
// loop, typing as a keyboard would, and finding a dialog's controls.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

namespace nuvelo::testing {

// A visible top-level window with this object name, or null.
inline QWidget* openWindow(const QString& objectName) {
  if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == objectName && w->isVisible()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == objectName && w->isVisible()) return w;
  return nullptr;
}

// The message box on screen, or null.
inline QMessageBox* openMessageBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

// Runs `act` once a window that `find` returns is open, inside the modal loop
// that shows it; polls until then. Should the test leave it open, the watchdog
// closes it so that the loop returns and the test can fail instead of hanging.
// Keep the object alive until the dialog has been opened and answered.
class ModalAnswer {
 public:
  using Find = std::function<QWidget*()>;
  using Act = std::function<void(QWidget*)>;

  ModalAnswer(Find find, Act act, int watchdogMs = 15000) : find_(std::move(find)), act_(std::move(act)) {
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
      if (QWidget* w = find_()) {
        watchdogFired = true;
        if (auto* d = qobject_cast<QDialog*>(w))
          d->done(QDialog::Rejected);
        else
          w->close();
      }
    });
    watchdog_.start(watchdogMs);
    poll();
  }
  // The dialog named `objectName`.
  ModalAnswer(const QString& objectName, Act act, int watchdogMs = 15000)
      : ModalAnswer([objectName] { return openWindow(objectName); }, std::move(act), watchdogMs) {}
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;

  // Every message box that opens while this object lives: `act`, then OK.
  static ModalAnswer everyMessageBox(std::function<void(QMessageBox*)> act) {
    return ModalAnswer(MessageBoxes{}, std::move(act));
  }

  int answered = 0;  // times `act` ran
  bool found() const { return answered > 0; }
  bool watchdogFired = false;

 private:
  struct MessageBoxes {};
  ModalAnswer(MessageBoxes, std::function<void(QMessageBox*)> act)
      : find_([] { return openMessageBox(); }), repeat_(true) {
    act_ = [act = std::move(act)](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      act(box);
      box->accept();
    };
    poll();
  }

  void poll() {
    QTimer::singleShot(10, &watchdog_, [this] {  // dropped with this object
      QWidget* w = find_();
      if (!w) {
        if (repeat_ || ++tries_ < 1500) poll();
        return;
      }
      ++answered;
      act_(w);
      if (repeat_) poll();
    });
  }

  Find find_;
  Act act_;
  bool repeat_ = false;
  QTimer watchdog_;
  int tries_ = 0;
};

template <class W>
W* child(QWidget* parent, const char* objectName) {
  W* w = parent->findChild<W*>(QString::fromUtf8(objectName));
  if (!w) qWarning("no child %s", objectName);
  return w;
}

// Types as a keyboard would, replacing what the box holds: key presses for
// ASCII, committed characters for the rest (QTest::keyClicks only carries Latin-1).
inline void typeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  for (QChar ch : text) {
    if (ch.unicode() < 0x80)
      QTest::keyClicks(box, QString(ch));
    else
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

}  // namespace nuvelo::testing
