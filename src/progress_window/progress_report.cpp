#include "progress_window/progress_report.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLibrary>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <utility>

#include "platform/atomic_file.h"
#include "progress_window/month_bars.h"
#include "progress_window/print_page.h"
#include "progress_window/year_chart.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

namespace {

// The page: A4 landscape at 96 dpi.
constexpr int kPageWidth = 1123;
constexpr int kPageHeight = 794;

QPageLayout a4Landscape() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter);
}

bool writeReportFile(const QString& path, const QByteArray& bytes, FileError* why) {
  return replaceFileAtomically(std::filesystem::path(path.toStdU16String()), bytes.toStdString(), why);
}

}  // namespace

ProgressReport::ProgressReport(int year, Date today, const YearChart& chart, const MonthBars& bars,
                               std::vector<ReportFigure> figures)
    : year_(year), today_(today), chart_(chart), bars_(bars), figures_(std::move(figures)) {}

QString ProgressReport::title() const { return QStringLiteral("記録の推移 %1年").arg(year_); }

void ProgressReport::paint(QPainter& p, const QRect& target) const {
  p.save();
  const double scale = std::min(target.width() / double(kPageWidth), target.height() / double(kPageHeight));
  p.translate(target.topLeft());
  p.scale(scale, scale);
  QFont font(diaryFontFamily());
  font.setPixelSize(22);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0, 0, 0));
  p.drawText(QRect(40, 24, 800, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("記録の推移　%1年").arg(year_));
  font.setPixelSize(12);
  font.setBold(false);
  p.setFont(font);
  p.drawText(QRect(kPageWidth - 440, 24, 400, 32), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Nuvelo　%1 現在").arg(toQString(today_.slashed())));

  constexpr double kChartScale = 1.3;
  p.save();
  p.translate(40, 72);
  p.scale(kChartScale, kChartScale);
  chart_.paintChart(p, Theme::Light);  // paper is white
  p.restore();
  p.save();
  p.translate(40, 72 + YearChart::naturalSize().height() * kChartScale + 12);
  p.scale(kChartScale, kChartScale);
  bars_.paintChart(p, Theme::Light);
  p.restore();

  // The figures in two columns, as the window shows them.
  font.setPixelSize(15);
  p.setFont(font);
  const int top =
      72 + static_cast<int>((YearChart::naturalSize().height() + MonthBars::naturalSize().height()) * kChartScale) + 36;
  const std::size_t half = (figures_.size() + 1) / 2;
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    const int x = i < half ? 40 : kPageWidth / 2 + 20;
    const int y = top + static_cast<int>(i < half ? i : i - half) * 22;
    p.drawText(QRect(x, y, 200, 22), Qt::AlignLeft | Qt::AlignVCenter, figures_[i].caption);
    p.drawText(QRect(x + 200, y, kPageWidth / 2 - 260, 22), Qt::AlignLeft | Qt::AlignVCenter, figures_[i].value);
  }
  p.restore();
}

// Painted in memory first: the file is then written in one replacement that says why it failed.
bool ProgressReport::saveAsPdf(const QString& path, FileError* why) const {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    if (!writer.setPageLayout(a4Landscape())) return false;
    writer.setTitle(title());
    writer.setCreator(QStringLiteral("Nuvelo"));
    QPainter p;
    if (!p.begin(&writer)) return false;
    // The painter's origin is the top left of the area within the margins.
    paint(p, QRect(0, 0, writer.width(), writer.height()));
    if (!p.end()) return false;
  }
  return writeReportFile(path, bytes, why);
}

bool ProgressReport::saveAsImage(const QString& path, FileError* why) const {
  QImage image(kPageWidth * 2, kPageHeight * 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    paint(p, image.rect());
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  return writeReportFile(path, bytes, why);
}

namespace {

#ifdef NUVELO_PRINT_LINKED
PrintPageFunction printPage(QString&) { return nuvelo_print_page; }
#else
// The plugin beside the program, where an install puts it, or in the build
// folder (for the tests); loaded once, it stays for the rest of the run.
PrintPageFunction printPage(QString& why) {
  const QString program = QCoreApplication::applicationDirPath();
  QLibrary plugin;
  for (const QString& folder : {program, QDir(program).filePath(QStringLiteral(NUVELO_PRINT_PLUGIN_INSTALLED)),
                                QStringLiteral(NUVELO_PRINT_PLUGIN_BUILT)}) {
    plugin.setFileName(QDir(folder).filePath(QStringLiteral("nuvelo-print")));
    if (plugin.load()) {
      if (const auto print = reinterpret_cast<PrintPageFunction>(plugin.resolve(kPrintPageSymbol))) return print;
    }
    why = plugin.errorString();
  }
  return nullptr;
}
#endif

}  // namespace

std::optional<QString> ProgressReport::loadPrinting() {
  QString why;
  if (!printPage(why)) return why;
  return std::nullopt;
}

std::optional<QString> ProgressReport::print(QWidget* parent) const {
  QString why;
  const PrintPageFunction print = printPage(why);
  if (!print) return why;
  print(parent, PrintJob{title(), a4Landscape(), [this](QPainter& p, const QRect& page) { paint(p, page); }});
  return std::nullopt;
}

}  // namespace nuvelo::ui
