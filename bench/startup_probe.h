#pragma once
// Shared by the start-up probes: tells the benchmark through a pipe when the
// window has painted for the first time, then ends the program at once, so
// that an instruction count stops at the first paint and holds no tear-down.

#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      // Queued: runs once the whole window, children included, has been painted.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [] {
            if (const char* fd = std::getenv("NUVELO_PROBE_FD")) {
              const char byte = 1;
              (void)!::write(std::atoi(fd), &byte, 1);
            }
            ::_exit(0);
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};
