#include "app/single_diary.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <future>
#include <thread>

#include "platform/atomic_file.h"
#include "report/failure.h"

namespace nuvelo::ui {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRetry = std::chrono::milliseconds(50);

// A knock's raise, carried to the GUI thread. Dropped unhandled, with the
// diary, it breaks its promise, which the door's thread hears at once.
class RaiseEvent : public QEvent {
 public:
  RaiseEvent(std::promise<bool> promise, Clock::time_point until)
      : QEvent(kind()), raised(std::move(promise)), deadline(until) {}
  static QEvent::Type kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  std::promise<bool> raised;
  const Clock::time_point deadline;
};

int millisUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

QString SingleDiary::serverName(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  if (ec) canonical = folder.lexically_normal();
  if (!canonical.has_filename() && canonical != canonical.root_path()) canonical = canonical.parent_path();  // "a/"
  const std::string bytes = canonical.string();
  const QByteArray hash = QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                                   QCryptographicHash::Sha1);
  return QStringLiteral("nuvelo-") + QString::fromLatin1(hash.toHex());
}

SingleDiary::SingleDiary(const std::filesystem::path& folder, std::chrono::milliseconds answerWait)
    : name_(serverName(folder)), lock_(folder) {
  if (folder.empty()) return;  // no folder to hold: the start fails on its own
  const auto deadline = Clock::now() + answerWait;
  // Busy: the holder may be a diary that answers, one that is still starting
  // (it holds the lock a moment before it listens), or one about to end.
  while (lock_.state() == FolderLock::State::Busy) {
    if (askHolderToRaise(deadline)) {
      claim_ = Claim::HandedOver;
      return;
    }
    if (Clock::now() >= deadline) {
      claim_ = Claim::InUse;
      return;
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(kRetry, deadline - Clock::now()));
    lock_ = FolderLock(folder);
  }
  if (!lock_.held()) return;  // WithoutLock
  claim_ = Claim::Alone;
  // Every other writer of the folder waits for this lock, so what a killed
  // save left is nobody's any more.
  removeStaleTemporaryFiles(lock_, folder);
  removeStaleTemporaryFiles(lock_, folder / "REDOZAV");
  door_.open(name_.toStdString(), [this] { return answerKnock(); });
}

SingleDiary::~SingleDiary() {
  // A raise still waiting for this thread is dropped, which frees the door's thread at once.
  QCoreApplication::removePostedEvents(this, RaiseEvent::kind());
  door_.close();
}

bool SingleDiary::askHolderToRaise(Clock::time_point deadline) const {
  return knockAndWaitForFront(name_.toStdString(), std::chrono::milliseconds(millisUntil(deadline)));
}

// On the door's thread. The window is the GUI thread's to raise; that thread
// may be busy, in a dialog or closing, so the wait for it has a deadline and
// a raise that comes too late is not made at all.
bool SingleDiary::answerKnock() {
  std::promise<bool> raised;
  std::future<bool> answer = raised.get_future();
  const auto deadline = Clock::now() + kFrontWait;
  QCoreApplication::postEvent(this, new RaiseEvent(std::move(raised), deadline));
  if (answer.wait_until(deadline) != std::future_status::ready) return false;
  try {
    return answer.get();
  } catch (const std::future_error&) {
    return false;  // the event was dropped: the diary is going
  }
}

bool SingleDiary::event(QEvent* e) {
  if (e->type() != RaiseEvent::kind()) return QObject::event(e);
  auto* raise = static_cast<RaiseEvent*>(e);
  raise->raised.set_value(Clock::now() < raise->deadline && comeToFront());
  return true;
}

bool SingleDiary::comeToFront() {
  QWidget* front = window_ ? window_.data() : QApplication::activeModalWidget();
  if (!front) return false;  // nothing shown yet: the knocker tries again
  if (front->isMinimized()) front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
  front->show();
  front->raise();
  front->activateWindow();
  // A dialog open over the window stays on top of it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != front) {
    modal->raise();
    modal->activateWindow();
  }
  ++answered_;
  return true;
}

std::optional<int> exitStatusOf(const SingleDiary& single, Messages& messages) {
  switch (single.claim()) {
    case SingleDiary::Claim::Alone:
    case SingleDiary::Claim::WithoutLock:
      return std::nullopt;
    case SingleDiary::Claim::HandedOver:
      return 0;
    case SingleDiary::Claim::InUse:
      break;
  }
  reportFailure(messages, U"この記帳フォルダは他のNuveloまたはnuvelo-ledgerで使用中です",
                single.lock().error().text() + "; no diary answered");
  return 1;
}

}  // namespace nuvelo::ui
