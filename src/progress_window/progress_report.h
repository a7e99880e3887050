#pragma once
// 記録の推移 on paper: one A4 landscape page with the year chart, the monthly
// bars and the figures, painted on a printer, a PDF file or an image.

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "calendar/civil_date.h"
#include "platform/file_error.h"

class QPainter;
class QWidget;

namespace nuvelo::ui {

class YearChart;
class MonthBars;

// A figure as the window shows it: its caption and its value's text.
struct ReportFigure {
  QString caption;
  QString value;
};

class ProgressReport {
 public:
  // The charts are painted as they stand at each painting; the report lives no longer than they do.
  ProgressReport(int year, Date today, const YearChart& chart, const MonthBars& bars,
                 std::vector<ReportFigure> figures);

  // The page at its logical size, A4 landscape at 96 dpi, scaled into `target`.
  void paint(QPainter& p, const QRect& target) const;
  // False when the file cannot be written, and then `why`, when given, says why.
  // The file is replaced whole (a crash leaves the old one) or not at all.
  bool saveAsPdf(const QString& path, FileError* why = nullptr) const;
  bool saveAsImage(const QString& path, FileError* why = nullptr) const;
  // The platform's print dialog over `parent`, then the page; why not, when
  // printing cannot be loaded.
  std::optional<QString> print(QWidget* parent) const;
  // Loads printing as the first print() does (the plugin, unless linked in);
  // why not, when it cannot be loaded.
  static std::optional<QString> loadPrinting();

 private:
  QString title() const;

  int year_;
  Date today_;
  const YearChart& chart_;
  const MonthBars& bars_;
  std::vector<ReportFigure> figures_;
};

}  // namespace nuvelo::ui
