// Placeholder so the program links until the version dialog lands.
#include "about/about.h"
#include "about/about_dialog.h"
namespace nuvelo {
void Versionmenu_Click(Diary&) {}
namespace ui { void showAboutDialog(Diary&, QWidget*) {} }
}  // namespace nuvelo
