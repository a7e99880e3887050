#pragma once
// The door a running diary answers on: a local stream socket at the path a
// Qt local server of that name would use (the temporary folder and the name),
// so a later start in the same folder can ask it to come to the front. Kept
// to a plain socket and a QtCore notifier: the network module would load with
// every start, for a door that is knocked on once in a while.

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QSocketNotifier;

namespace nuvelo::ui {

class LocalDoor : public QObject {
 public:
  // Called for each knock; true when the diary came to the front.
  explicit LocalDoor(std::function<bool()> answer, QObject* parent = nullptr);
  ~LocalDoor() override;
  LocalDoor(const LocalDoor&) = delete;
  LocalDoor& operator=(const LocalDoor&) = delete;

  // Opens the door, for this user only. A socket of that name that nobody
  // serves (left by a diary that was killed) is replaced: only the folder's
  // lock holder opens it.
  bool open(const QString& name);

 private:
  void admit();

  std::function<bool()> answer_;
  int fd_ = -1;
  QString path_;
  QSocketNotifier* notifier_ = nullptr;
};

// Knocks on the door of `name` and waits at most `wait` for the answer that
// the diary behind it came to the front.
bool knockAndWaitForFront(const QString& name, std::chrono::milliseconds wait);

// Where the door of `name` is: the temporary folder, then the name.
QString doorPath(const QString& name);

}  // namespace nuvelo::ui
