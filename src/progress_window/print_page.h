#pragma once
// Printing the page of 記録の推移: the platform's print dialog, then the page.
// It needs Qt PrintSupport, which the diary loads only at the first 印刷: the
// function lives in a plugin of its own (nuvelo-print) unless the build links
// it in.

#include <QPageLayout>
#include <QString>
#include <QtGlobal>
#include <functional>

class QPainter;
class QRect;
class QWidget;

namespace nuvelo::ui {

struct PrintJob {
  QString title;
  QPageLayout layout;
  // Paints the page into the printable area, given in device pixels.
  std::function<void(QPainter&, const QRect&)> paint;
};

}  // namespace nuvelo::ui

// The plugin's one entry point, looked up by this name.
inline constexpr char kPrintPageSymbol[] = "nuvelo_print_page";
extern "C" Q_DECL_EXPORT void nuvelo_print_page(QWidget* parent, const nuvelo::ui::PrintJob& job);
using PrintPageFunction = void (*)(QWidget*, const nuvelo::ui::PrintJob&);
