#include "app/timer_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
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

  auto* lengthLabel = new QLabel(QStringLiteral("長さ"), this);
  name(lengthLabel, QStringLiteral("lblLength"), QStringLiteral("長さ"));
  length_ = new QSpinBox(this);
  name(length_, QStringLiteral("spnLength"), QStringLiteral("長さ"));
  length_->setRange(0, kLongestTimerLength);
  length_->setSpecialValueText(QStringLiteral("なし"));
  length_->setSuffix(QStringLiteral(" 分"));
  length_->setToolTip(QStringLiteral("この時間に達すると知らせます"));
  length_->setAccessibleDescription(length_->toolTip());
  length_->setValue(diary_.state.options.timerLength.value_or(0));
  // Kept once typed in full, not at every digit.
  length_->setKeyboardTracking(false);
  lengthLabel->setBuddy(length_);

  onTop_ = new QCheckBox(QStringLiteral("常に手前に表示"), this);
  name(onTop_, QStringLiteral("chkOnTop"), onTop_->text());

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {start_, pause_, record_}) buttons->addWidget(b);
  auto* lengthRow = new QHBoxLayout;
  lengthRow->addWidget(lengthLabel);
  lengthRow->addWidget(length_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(elapsed_);
  layout->addLayout(buttons);
  layout->addLayout(lengthRow);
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
  connect(length_, &QSpinBox::valueChanged, this, [this](int minutes) {
    nuvelo::setTimerLength(diary_, minutes > 0 ? std::optional(minutes) : std::nullopt);
    // A failed write leaves the length as it was.
    const QSignalBlocker quiet(length_);
    length_->setValue(diary_.state.options.timerLength.value_or(0));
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
  const bool recordable = running || diary_.timer.hasMinutes();
  // A pressed button that stops applying hands the focus to the one that takes
  // over, so that Space goes on working the timer (開始, then 一時停止).
  // Enabled first: a disabled button would pass the focus down the chain.
  start_->setEnabled(start_->isEnabled() || !running);
  pause_->setEnabled(pause_->isEnabled() || running);
  if (QWidget* focus = focusWidget()) {
    if (focus == start_ && running) pause_->setFocus(Qt::OtherFocusReason);
    if (focus == pause_ && !running) start_->setFocus(Qt::OtherFocusReason);
    if (focus == record_ && !recordable) (running ? pause_ : start_)->setFocus(Qt::OtherFocusReason);
  }
  start_->setEnabled(!running);
  pause_->setEnabled(running);
  record_->setEnabled(recordable);

  if (const std::optional<int> length = diary_.state.options.timerLength;
      length && diary_.timer.announceLength(std::chrono::minutes(*length)))
    comeToFront();
}

void TimerWindow::comeToFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  QApplication::beep();
}

void TimerWindow::keepOnTop(bool onTop) {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (shown) show();  // a change of flags hides the window
}

// The shown time is redrawn only while it can be seen, but a length still to
// be reached is watched while the window is hidden with its parent.
void TimerWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
  display_->start();
}

void TimerWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!diary_.timer.running() || !diary_.state.options.timerLength) display_->stop();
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
