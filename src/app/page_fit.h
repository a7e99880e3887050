#pragma once
// A page of fixed child widgets drawn smaller when its window does not fit the
// screen: every place and font follows one factor, taken from the page as built.

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace nuvelo::ui {

// The largest factor up to 1 at which a page of `page` size plus a part that
// does not scale (`extra`: menu bar and window frame) fits `available`.
double fitFactor(QSize page, QSize extra, QSize available);

class PageFit {
 public:
  // Records the page and every widget on it as they stand.
  explicit PageFit(QWidget* page);
  // Draws the page at `factor` of its built size; at 1 every widget gets back
  // exactly what it was built with. Fonts stop at kLegiblePixels.
  void apply(double factor);
  double factor() const { return factor_; }
  QSize builtSize() const { return builtSize_; }

  static constexpr int kLegiblePixels = 9;

 private:
  struct Built {
    QPointer<QWidget> widget;
    QRect geometry;
    QFont font;
    bool ownFont = false;
  };
  QWidget* page_;
  QSize builtSize_;
  QFont pageFont_;
  bool pageOwnFont_ = false;
  std::vector<Built> built_;
  double factor_ = 1.0;
};

}  // namespace nuvelo::ui
