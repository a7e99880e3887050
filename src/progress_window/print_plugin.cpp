// The nuvelo-print plugin: the one piece of the diary that uses Qt PrintSupport.
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "progress_window/print_page.h"

void nuvelo_print_page(QWidget* parent, const nuvelo::ui::PrintJob& job) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(job.layout);
  printer.setDocName(job.title);
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("dlgPrint"));
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter p;
  if (!p.begin(&printer)) return;
  job.paint(p, QRect(0, 0, printer.width(), printer.height()));
}
