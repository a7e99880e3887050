// Placeholder so the program links until the settings dialog lands.
#include "settings/settings_dialog.h"
namespace nuvelo::ui { void showSettingsDialog(Diary& d, QWidget*) { d.state.SettingsCancelled = 1; } }
