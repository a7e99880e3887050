#include "app/timer_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "diary/chanting_timer.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

// How often the shown time is redrawn; the time itself comes from the clock.
constexpr int kDisplayMs = 200;

QPushButton* button(QWidget* parent, const QString& objectName, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  name(b, objectName, caption);
  return b;
}

}  // namespace

TimerWindow::TimerWindow(Diary& diary, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      diary_(diary) {
  name(this, QStringLiteral("frmTimer"), QStringLiteral("唱題ﾀｲﾏｰ"));
  setWindowTitle(QStringLiteral("唱題ﾀｲﾏｰ"));

  elapsed_ = new QLabel(this);
  elapsed_->setObjectName(QStringLiteral("lblElapsed"));
  elapsed_->setFont(diaryFont(24, true));
  elapsed_->setAlignment(Qt::AlignCenter);
  elapsed_->setMinimumWidth(twips(2400));

  start_ = button(this, QStringLiteral("cmdStart"), QStringLiteral("開始"));
  pause_ = button(this, QStringLiteral("cmdPause"), QStringLiteral("一時停止"));
  record_ = button(this, QStringLiteral("cmdRecord"), QStringLiteral("記録"));
  onTop_ = new QCheckBox(QStringLiteral("常に手前に表示"), this);
  name(onTop_, QStringLiteral("chkOnTop"), onTop_->text());

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {start_, pause_, record_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(elapsed_);
  layout->addLayout(buttons);
  layout->addWidget(onTop_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(start_, &QPushButton::clicked, this, [this] {
    nuvelo::startTimer(diary_);
    refresh();
  });
  connect(pause_, &QPushButton::clicked, this, [this] {
    diary_.timer.pause();
    refresh();
  });
  connect(record_, &QPushButton::clicked, this, [this] {
    emit recordChosen();
    refresh();
  });
  connect(onTop_, &QCheckBox::toggled, this, &TimerWindow::keepOnTop);

  display_ = new QTimer(this);
  display_->setInterval(kDisplayMs);
  connect(display_, &QTimer::timeout, this, &TimerWindow::refresh);
  refresh();
}

QString TimerWindow::elapsedShown() const { return elapsed_->text(); }

void TimerWindow::refresh() {
  const QString shown = toQString(elapsedText(diary_.timer.elapsed()));
  if (elapsed_->text() != shown) {
    elapsed_->setText(shown);
    elapsed_->setAccessibleName(QStringLiteral("経過時間 ") + shown);
  }
  const bool running = diary_.timer.running();
  start_->setEnabled(!running);
  pause_->setEnabled(running);
  record_->setEnabled(running || diary_.timer.hasTime());
}

void TimerWindow::keepOnTop(bool onTop) {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (shown) show();  // a change of flags hides the window
}

// The shown time is redrawn only while it can be seen.
void TimerWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
  display_->start();
}

void TimerWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  display_->stop();
}

void TimerWindow::closeEvent(QCloseEvent* event) {
  emit closing();
  if (diary_.timer.hasTime()) {
    event->ignore();
    refresh();
    return;
  }
  refresh();
  event->accept();
}

}  // namespace nuvelo::ui
