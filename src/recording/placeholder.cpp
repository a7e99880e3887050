// Placeholder so the program links until day recording lands.
#include "recording/day_press.h"
#include "recording/entry_dialog.h"
namespace nuvelo {
void lblDay_MouseDown(Diary&, int) {}
namespace ui { void showEntryDialog(Diary&, QWidget*) {} }
}  // namespace nuvelo
