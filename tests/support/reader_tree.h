#pragma once
// How a reader walking the accessibility tree meets a widget's children: the
// silent labels (the emblem's colour blocks, captions read elsewhere) are not
// among them, though each still answers if asked on its own.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>

#include "widgets/accessibility.h"

namespace nuvelo::testing {

// What is wrong with `parent` as a reader gets it: its role, and its children;
// empty when right. A parent without silent labels is a fault: the check would
// prove nothing.
inline QStringList silentChildFaults(QWidget* parent, QAccessible::Role role) {
  QStringList faults;
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(parent);
  if (!reader) return {QStringLiteral("no interface for %1").arg(parent->objectName())};
  if (reader->role() != role) faults << QStringLiteral("role %1, want %2").arg(reader->role()).arg(role);
  int spoken = 0;
  QList<nuvelo::ui::SilentLabel*> silent;
  for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* s = qobject_cast<nuvelo::ui::SilentLabel*>(w))
      silent << s;
    else if (!w->isWindow())
      ++spoken;
  }
  if (silent.isEmpty()) faults << QStringLiteral("%1 holds no silent label").arg(parent->objectName());
  if (reader->childCount() != spoken)
    faults << QStringLiteral("%1 children, want %2").arg(reader->childCount()).arg(spoken);
  for (int i = 0; i < reader->childCount(); ++i) {
    QAccessibleInterface* c = reader->child(i);
    if (!c) {
      faults << QStringLiteral("no child %1").arg(i);
      continue;
    }
    if (qobject_cast<nuvelo::ui::SilentLabel*>(c->object()))
      faults << QStringLiteral("child %1 is %2").arg(i).arg(c->object()->objectName());
    if (reader->indexOfChild(c) != i)
      faults << QStringLiteral("child %1 at index %2").arg(i).arg(reader->indexOfChild(c));
  }
  if (reader->child(reader->childCount())) faults << QStringLiteral("a child past the count");
  for (nuvelo::ui::SilentLabel* s : silent) {
    QAccessibleInterface* block = QAccessible::queryAccessibleInterface(s);
    if (reader->indexOfChild(block) != -1) faults << QStringLiteral("%1 has an index").arg(s->objectName());
    if (block->parent() != reader) faults << QStringLiteral("%1 lost its parent").arg(s->objectName());
    const QPoint centre = s->mapToGlobal(s->rect().center());
    if (reader->childAt(centre.x(), centre.y()) == block)
      faults << QStringLiteral("%1 found at its place").arg(s->objectName());
  }
  return faults;
}

}  // namespace nuvelo::testing
