#include "app/page_fit.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>

namespace nuvelo::ui {

namespace {

// Below this the page is no longer a page; a screen that small is not served.
constexpr double kSmallestFactor = 0.4;

int scaled(int v, double f) { return static_cast<int>(std::lround(v * f)); }

// Edges scale, not sizes, so that lines that touch keep touching.
QRect scaledRect(const QRect& r, double f) {
  const int left = scaled(r.left(), f);
  const int top = scaled(r.top(), f);
  const int right = scaled(r.left() + r.width(), f);
  const int bottom = scaled(r.top() + r.height(), f);
  return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

QFont scaledFont(const QFont& font, double f) {
  const int pixels = QFontInfo(font).pixelSize();
  QFont out = font;
  out.setPixelSize(std::max(std::min(pixels, PageFit::kLegiblePixels), scaled(pixels, f)));
  return out;
}

}  // namespace

double fitFactor(QSize page, QSize extra, QSize available) {
  if (page.isEmpty()) return 1.0;
  const double across = double(available.width() - extra.width()) / page.width();
  const double down = double(available.height() - extra.height()) / page.height();
  return std::clamp(std::min(across, down), kSmallestFactor, 1.0);
}

PageFit::PageFit(QWidget* page)
    : page_(page),
      builtSize_(page->size()),
      pageFont_(page->font()),
      pageOwnFont_(page->testAttribute(Qt::WA_SetFont)) {
  for (QWidget* w : page->findChildren<QWidget*>())
    built_.push_back({w, w->geometry(), w->font(), w->testAttribute(Qt::WA_SetFont)});
}

void PageFit::apply(double factor) {
  if (factor == factor_) return;
  factor_ = factor;
  const bool built = factor == 1.0;
  page_->setFixedSize(built ? builtSize_ : scaledRect(QRect(QPoint(), builtSize_), factor).size());
  page_->setFont(!built ? scaledFont(pageFont_, factor) : pageOwnFont_ ? pageFont_ : QFont());
  for (const Built& b : built_) {
    if (!b.widget) continue;
    b.widget->setGeometry(built ? b.geometry : scaledRect(b.geometry, factor));
    if (b.ownFont) b.widget->setFont(built ? b.font : scaledFont(b.font, factor));
  }
}

}  // namespace nuvelo::ui
