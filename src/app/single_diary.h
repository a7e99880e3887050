#pragma once
// One diary per data folder. The diary holds the folder lock for its whole
// run; a second start in the same folder opens no second window (its stale
// page would write over the first one's records) but asks the running diary,
// through a local door named after the folder and open to this user only, to
// come to the front.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/folder_lock.h"
#include "platform/local_door.h"
#include "report/messages.h"

namespace nuvelo::ui {

class SingleDiary : public QObject {
  Q_OBJECT
 public:
  enum class Claim {
    Alone,        // this diary holds the folder and answers later starts
    WithoutLock,  // no lock can be had (read-only folder, no locks): runs unguarded, as before
    HandedOver,   // another diary holds the folder and has come to the front
    InUse,        // held by one that did not answer: nuvelo-ledger import, or a diary that hangs
  };
  // How long a start waits for the holder's answer (or for the lock to come free).
  static constexpr std::chrono::milliseconds kAnswerWait{2000};
  // How long a knock waits for this diary's window to come to the front; past
  // it the knocker is told no and tries again.
  static constexpr std::chrono::milliseconds kFrontWait{1000};

  explicit SingleDiary(const std::filesystem::path& folder, std::chrono::milliseconds answerWait = kAnswerWait);
  ~SingleDiary() override;
  SingleDiary(const SingleDiary&) = delete;
  SingleDiary& operator=(const SingleDiary&) = delete;

  Claim claim() const { return claim_; }
  const FolderLock& lock() const { return lock_; }
  // The window each later start brings to the front; until it exists, the
  // dialog open at the time (the first run's settings).
  void setWindow(QWidget* window) { window_ = window; }
  int requestsAnswered() const { return answered_; }

  // "nuvelo-" and the hex SHA-1 of the folder's canonical path: one name per
  // folder however it is reached, and never a path of its own.
  static QString serverName(const std::filesystem::path& folder);

 protected:
  bool event(QEvent* e) override;

 private:
  bool askHolderToRaise(std::chrono::steady_clock::time_point deadline) const;
  bool answerKnock();
  bool comeToFront();

  QString name_;
  FolderLock lock_;
  Claim claim_ = Claim::WithoutLock;
  QPointer<QWidget> window_;
  int answered_ = 0;
  LocalDoor door_;  // last: its thread ends before anything it reaches goes
};

// What becomes of a start after its claim: nothing while it goes on (Alone,
// WithoutLock), else the program's exit status: 0 when the holder came to the
// front, 1 after the in-use message.
std::optional<int> exitStatusOf(const SingleDiary& single, Messages& messages);

}  // namespace nuvelo::ui
