#pragma once
// The month page's colours in a theme: the page, its rule, the caption and
// totals boxes, today's line and the colour of each day line.

#include <QColor>
#include <QWidget>

#include "diary/month_page.h"
#include "palette/palette.h"

namespace nuvelo::ui {

QColor lineColour(LineColour colour, Theme theme);

// Colours the page's own widgets, found by their names under `client`; the day
// lines' text colours are the page drawing's (lineColour).
void colourPage(QWidget* client, Theme theme);

}  // namespace nuvelo::ui
